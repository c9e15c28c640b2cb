#pragma once

// A process command line kept as one text and as a list of parameters.
class ICommandLine {
public:
    virtual void CreateCmdLine(const char* commandline) = 0;
    virtual void CreateCmdLine(int argc, char** argv) = 0;
    virtual const char* GetCmdLine() const = 0;
    virtual const char* CheckParm(const char* psz, const char** ppszValue = nullptr) const = 0;
    virtual void RemoveParm(const char* parm) = 0;
    virtual void AppendParm(const char* pszParm, const char* pszValues) = 0;
    virtual const char* ParmValue(const char* psz, const char* pDefaultVal = nullptr) const = 0;
    virtual int ParmValue(const char* psz, int nDefaultVal) const = 0;
    virtual float ParmValue(const char* psz, float flDefaultVal) const = 0;
    virtual int ParmCount() const = 0;
    virtual int FindParm(const char* psz) const = 0;
    virtual const char* GetParm(int nIndex) const = 0;
    virtual ~ICommandLine() {}
};

// The process-wide command line.
ICommandLine* CommandLine();
