#pragma once

#include <string>
#include <vector>

#include "commandline/ICommandLine.h"

class CCommandLine : public ICommandLine {
public:
    enum {
        MAX_PARAMETERS = 256,
        // Working areas of the text form (with @file expansion) and of the argc/argv join, terminator
        // included.
        MAX_CMDLINE_LENGTH = 4096,
        MAX_ARGV_LENGTH = 2048,
        // Longest value that CheckParm hands back.
        MAX_CHECKPARM_VALUE = 128,
    };

    CCommandLine();
    ~CCommandLine() override;

    // Expands "@file" into the file's contents; input beyond the working area is cut with a warning.
    void CreateCmdLine(const char* commandline) override;
    // Joins the arguments; one that holds white space is quoted so that it stays one parameter.
    void CreateCmdLine(int argc, char** argv) override;
    const char* GetCmdLine() const override;
    // Plain substring search in the text; the value is the word behind the next blank after the match.
    const char* CheckParm(const char* psz, const char** ppszValue = nullptr) const override;
    // Removes each parameter equal to parm with everything up to the next "+" or "-".
    void RemoveParm(const char* parm) override;
    void AppendParm(const char* pszParm, const char* pszValues) override;
    const char* ParmValue(const char* psz, const char* pDefaultVal = nullptr) const override;
    int ParmValue(const char* psz, int nDefaultVal) const override;
    float ParmValue(const char* psz, float flDefaultVal) const override;
    int ParmCount() const override;
    int FindParm(const char* psz) const override;
    const char* GetParm(int nIndex) const override;

private:
    void ParseCommandLine();
    // The parameter behind psz when it is a value (not a switch), or null.
    const char* FindValue(const char* psz) const;

    bool m_bHaveCmdLine;
    std::string m_cmdLine;
    std::vector<std::string> m_parms;
};
