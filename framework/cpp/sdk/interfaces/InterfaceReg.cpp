#include "interfaces/InterfaceReg.h"

#include <dlfcn.h>

#include <cstring>

#include "base/Spew.h"

InterfaceReg* InterfaceReg::s_pInterfaceRegs = nullptr;

InterfaceReg::InterfaceReg(InstantiateInterfaceFn fn, const char* pName) : m_CreateFn(fn), m_pName(pName) {
    m_pNext = s_pInterfaceRegs;
    s_pInterfaceRegs = this;
}

void* CreateInterface(const char* pName, int* pReturnCode) {
    for (InterfaceReg* pCur = InterfaceReg::s_pInterfaceRegs; pCur; pCur = pCur->m_pNext) {
        if (pName && pCur->m_pName && std::strcmp(pCur->m_pName, pName) == 0) {
            if (pReturnCode) {
                *pReturnCode = IFACE_OK;
            }
            return pCur->m_CreateFn();
        }
    }
    if (pReturnCode) {
        *pReturnCode = IFACE_FAILED;
    }
    return nullptr;
}

CSysModule* Sys_LoadModule(const char* pModuleName) {
    if (!pModuleName || !*pModuleName) {
        return nullptr;
    }
    Msg("Loading Moudle : %s\n", pModuleName);
    if (pModuleName[0] != '/' && std::strchr(pModuleName, '/')) {
        Msg("load model error : %s\n", "relative module paths are not loaded");
        return nullptr;
    }
    void* hDLL = dlopen(pModuleName, RTLD_NOW);
    if (!hDLL) {
        const char* pError = dlerror();
        Msg("load model error : %s\n", pError ? pError : "unknown");
        // No retry from the working folder: that would run whatever library lies there.
    }
    return static_cast<CSysModule*>(hDLL);
}

void Sys_UnloadModule(CSysModule* pModule) {
    if (pModule) {
        dlclose(pModule);
    }
}

CreateInterfaceFn Sys_GetFactory(CSysModule* pModule) {
    if (!pModule) {
        return nullptr;
    }
    return reinterpret_cast<CreateInterfaceFn>(dlsym(pModule, "CreateInterface"));
}

CreateInterfaceFn Sys_GetFactory(const char* pModuleName) {
    return reinterpret_cast<CreateInterfaceFn>(Sys_GetProcAddress(pModuleName, "CreateInterface"));
}

CreateInterfaceFn Sys_GetFactoryThis() {
    return &CreateInterface;
}

void* GetModuleHandle(const char* pModuleName) {
    if (!pModuleName) {
        return nullptr;
    }
    // RTLD_NOLOAD only finds a library that is loaded already; closing drops just the reference taken here.
    void* handle = dlopen(pModuleName, RTLD_NOW | RTLD_NOLOAD);
    if (handle) {
        dlclose(handle);
    }
    return handle;
}

void* Sys_GetProcAddress(const char* pModuleName, const char* pName) {
    void* handle = GetModuleHandle(pModuleName);
    if (!handle || !pName) {
        return nullptr;
    }
    return dlsym(handle, pName);
}
