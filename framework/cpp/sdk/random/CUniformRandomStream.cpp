/*
 * Produces repeatable random numbers from an integer seed and shapes them into floats, integers
 * and normal values. Every uniform result comes from GenerateRandomNumber, which steps the
 * generator and swaps the new state into a shuffle table. The Gaussian stream takes pairs of
 * uniform floats and keeps one result spare for its next call. The free functions share one
 * installed uniform stream, so each draw through any of them shifts what the others get next.
 */
#include "random/CUniformRandomStream.h"

#include <cmath>

namespace {

constexpr int32_t IA = 16807;
constexpr int32_t IM = 2147483647;
constexpr int32_t IQ = 127773;
constexpr int32_t IR = 2836;
// Equals 2^26, so m_iy / NDIV stays within 0 to 31 for every value up to 2^31 - 2.
constexpr int32_t NDIV = 1 + (IM - 1) / CUniformRandomStream::NTAB;
constexpr float AM = 1.0f / static_cast<float>(IM);  // IM rounds to 2^31 as a float, as it always did
// Caps the scaled draw, because the largest draws round to 1.0 as a float and would reach the
// upper bound.
constexpr float RNMX = 1.0f - 1.2e-7f;

// 2^31, the span below which one draw is enough for RandomInt.
constexpr int64_t SINGLE_DRAW_SPAN = int64_t(1) << 31;

CUniformRandomStream s_UniformStream;
IUniformRandomStream* s_pUniformStream = &s_UniformStream;
CGaussianRandomStream s_GaussianStream;

}  // namespace

CUniformRandomStream::CUniformRandomStream() : m_idum(0), m_iy(0), m_iv() {
    SetSeed(0);
}

void CUniformRandomStream::SetSeed(int iSeed) {
    // -INT_MIN does not exist; INT_MIN stays as it is and is handled on refill.
    m_idum = (iSeed <= 0) ? iSeed : -iSeed;
    m_iy = 0;
}

int32_t CUniformRandomStream::NextState(int32_t state) {
    int32_t k = state / IQ;
    // Works because IM = IA * IQ + IR, which keeps both products within 32 bits. State 127773
    // gives k = 1 and 0 - 2836, and adding IM makes it 2147480811.
    int32_t next = IA * (state - k * IQ) - IR * k;
    if (next < 0) {
        next += IM;
    }
    return next;
}

int CUniformRandomStream::GenerateRandomNumber() {
    // Stepping keeps the state positive, so a state of zero or below means a new seed.
    if (m_idum <= 0 || m_iy == 0) {
        // Negated in 64 bits so that INT_MIN does not overflow; 2^31 is 1 modulo 2^31 - 1.
        int64_t state = (m_idum >= 0) ? 1 : -int64_t(m_idum);
        if (state > IM) {
            state -= IM;
        }
        m_idum = int32_t(state);
        // Runs 40 steps: the first 8 only warm the generator up, the other 32 fill the table from
        // the top down.
        for (int j = NTAB + 7; j >= 0; --j) {
            m_idum = NextState(m_idum);
            if (j < NTAB) {
                m_iv[j] = m_idum;
            }
        }
        m_iy = m_iv[0];
    }
    m_idum = NextState(m_idum);
    int j = m_iy / NDIV;
    m_iy = m_iv[j];
    m_iv[j] = m_idum;
    return m_iy;
}

float CUniformRandomStream::RandomFloat(float flMinVal, float flMaxVal) {
    float fl = AM * float(GenerateRandomNumber());
    if (fl > RNMX) {
        fl = RNMX;
    }
    return fl * (flMaxVal - flMinVal) + flMinVal;
}

int CUniformRandomStream::RandomInt(int iMinVal, int iMaxVal) {
    // The span is computed in 64 bits: hi - lo + 1 overflows int for wide ranges.
    int64_t span = int64_t(iMaxVal) - int64_t(iMinVal) + 1;
    if (span < 2) {
        return iMinVal;
    }
    if (span <= SINGLE_DRAW_SPAN) {
        // Drops the incomplete last group so that the remainder does not favour low results. For
        // span 6, 2^31 % 6 is 2, so draws above 2147483645 are taken again.
        int64_t maxAcceptable = (SINGLE_DRAW_SPAN - 1) - (SINGLE_DRAW_SPAN % span);
        int64_t value;
        do {
            value = GenerateRandomNumber();
        } while (value > maxAcceptable);
        return int(int64_t(iMinVal) + value % span);
    }
    // Spans above 2^31 exceed one draw, which would never be accepted: two draws make a 62-bit value.
    const int64_t wide = int64_t(1) << 62;
    int64_t maxAcceptable = (wide - 1) - (wide % span);
    int64_t value;
    do {
        value = (int64_t(GenerateRandomNumber()) << 31) | int64_t(GenerateRandomNumber());
    } while (value > maxAcceptable);
    return int(int64_t(iMinVal) + value % span);
}

CGaussianRandomStream::CGaussianRandomStream(IUniformRandomStream* pUniformStream)
    : m_pUniformStream(nullptr), m_bHaveValue(false), m_flRandomValue(0.0f) {
    AttachToStream(pUniformStream);
}

void CGaussianRandomStream::AttachToStream(IUniformRandomStream* pUniformStream) {
    m_pUniformStream = pUniformStream;
    m_bHaveValue = false;
}

float CGaussianRandomStream::RandomFloat(float flMean, float flStdDev) {
    IUniformRandomStream* pUniformStream = m_pUniformStream ? m_pUniformStream : s_pUniformStream;
    if (m_bHaveValue) {
        m_bHaveValue = false;
        return flStdDev * m_flRandomValue + flMean;
    }
    float v1, v2, rsq;
    // Keeps points inside the unit circle and rejects the centre, where the logarithm and the
    // division have no value.
    do {
        v1 = 2.0f * pUniformStream->RandomFloat(0.0f, 1.0f) - 1.0f;
        v2 = 2.0f * pUniformStream->RandomFloat(0.0f, 1.0f) - 1.0f;
        rsq = v1 * v1 + v2 * v2;
    } while (rsq > 1.0f || rsq == 0.0f);
    float fac = std::sqrt(-2.0f * std::log(rsq) / rsq);
    // Stored unscaled, so the next call can apply its own mean and deviation.
    m_flRandomValue = v1 * fac;
    m_bHaveValue = true;
    return flStdDev * (v2 * fac) + flMean;
}

void InstallUniformRandomStream(IUniformRandomStream* pStream) {
    s_pUniformStream = pStream ? pStream : &s_UniformStream;
}

void RandomSeed(int iSeed) {
    s_pUniformStream->SetSeed(iSeed);
}

float RandomFloat(float flMinVal, float flMaxVal) {
    return s_pUniformStream->RandomFloat(flMinVal, flMaxVal);
}

int RandomInt(int iMinVal, int iMaxVal) {
    return s_pUniformStream->RandomInt(iMinVal, iMaxVal);
}

float RandomGaussianFloat(float flMean, float flStdDev) {
    return s_GaussianStream.RandomFloat(flMean, flStdDev);
}
