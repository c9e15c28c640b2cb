#pragma once

#include <vector>

// The app's one way to fetch over HTTP.
class HttpRequestUtil {
public:
    // What a requester implements. Both calls come on the engine thread, on a scheduler pass after the one in
    // which the engine's client handed over the response.
    class ICallback {
    public:
        // The reply body (raw bytes, no terminator); the vector lives only for the call.
        virtual void OnGotData(const std::vector<char>* body) = 0;
        // The request failed for good; the code is always 1.
        virtual void OnHttpRequestError(int code) = 0;

    protected:
        ~ICallback() = default;
    };
};
