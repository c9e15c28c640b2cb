#pragma once

#include <string>

// The host's QR-code scanner. One requester at a time: a new request replaces the waiting one, and the
// result reaches the requester once. Engine thread.
class QRCodeUtil {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void OnComplete(const std::string& result) = 0;
    };

    // Remembers the delegate and asks the host to open its scanner; 0 when the host cannot be asked.
    static int StartCameraCapture(IDelegate* delegate);
    // A requester that goes away withdraws itself, so a late result is dropped.
    static void RemoveDelegate(IDelegate* delegate);
    // The scan result from the host: the waiting delegate hears it once; false when none was waiting.
    static bool OnScanResult(const std::string& result);
    static IDelegate* GetDelegate();
};
