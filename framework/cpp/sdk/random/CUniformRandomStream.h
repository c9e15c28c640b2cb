#pragma once

#include <cstdint>

// Seedable random streams: a repeatable uniform stream and a Gaussian stream on top of any uniform one.
// The free functions at the end use the installed streams.

class IUniformRandomStream {
public:
    virtual ~IUniformRandomStream() {}
    virtual void SetSeed(int iSeed) = 0;
    virtual float RandomFloat(float flMinVal = 0.0f, float flMaxVal = 1.0f) = 0;
    virtual int RandomInt(int iMinVal, int iMaxVal) = 0;
};

// Park and Miller's minimal standard generator with a Bays-Durham shuffle of 32 entries.
class CUniformRandomStream : public IUniformRandomStream {
public:
    enum { NTAB = 32 };

    CUniformRandomStream();

    // state = seed when seed <= 0, else -seed; the next draw refills the shuffle table.
    void SetSeed(int iSeed) override;
    // hi itself is never reached.
    float RandomFloat(float flMinVal = 0.0f, float flMaxVal = 1.0f) override;
    // Uniform in [lo, hi]; lo when hi - lo < 1.
    int RandomInt(int iMinVal, int iMaxVal) override;

    // The next value, 1 to 2^31 - 2.
    int GenerateRandomNumber();

    // One step of the underlying generator (Schrage's method, no overflow); exposed for checking.
    static int32_t NextState(int32_t state);

private:
    int32_t m_idum;
    int32_t m_iy;
    int32_t m_iv[NTAB];
};

// Normal values by the polar Box-Muller method; draws from the attached stream or, when none, the installed
// one.
class CGaussianRandomStream {
public:
    explicit CGaussianRandomStream(IUniformRandomStream* pUniformStream = nullptr);

    // Uses that stream from now on and drops any spare value.
    void AttachToStream(IUniformRandomStream* pUniformStream = nullptr);
    float RandomFloat(float flMean = 0.0f, float flStdDev = 1.0f);

private:
    IUniformRandomStream* m_pUniformStream;
    bool m_bHaveValue;
    float m_flRandomValue;
};

// null reinstalls the built-in stream.
void InstallUniformRandomStream(IUniformRandomStream* pStream);
void RandomSeed(int iSeed);
float RandomFloat(float flMinVal = 0.0f, float flMaxVal = 1.0f);
int RandomInt(int iMinVal, int iMaxVal);
float RandomGaussianFloat(float flMean = 0.0f, float flStdDev = 1.0f);
