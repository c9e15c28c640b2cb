#include "util/QRCodeUtil.h"

#include "java/JavaCalls.h"
#include "util/JniUtil.h"

namespace {

QRCodeUtil::IDelegate* s_pDelegate = nullptr;
// Counts requests, so a delivery can tell whether its delegate asked again meanwhile.
unsigned int s_requests = 0;

}  // namespace

int QRCodeUtil::StartCameraCapture(IDelegate* delegate) {
    s_pDelegate = delegate;
    ++s_requests;
    return java::JavaCalls::getInstance().callWith(GetHostActivityClass(), "openScanQRCodeActivity", "()V") ? 1 : 0;
}

void QRCodeUtil::RemoveDelegate(IDelegate* delegate) {
    if (s_pDelegate == delegate) {
        s_pDelegate = nullptr;
    }
}

bool QRCodeUtil::OnScanResult(const std::string& result) {
    IDelegate* delegate = s_pDelegate;
    if (!delegate) {
        return false;
    }
    const unsigned int request = s_requests;
    delegate->OnComplete(result);
    // A delegate that starts a new scan from its callback stays waiting for that one.
    if (s_requests == request && s_pDelegate == delegate) {
        s_pDelegate = nullptr;
    }
    return true;
}

QRCodeUtil::IDelegate* QRCodeUtil::GetDelegate() { return s_pDelegate; }
