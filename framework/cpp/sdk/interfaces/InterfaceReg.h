#pragma once

// Named-interface registry and shared-library loading. A library exposes its registry through one exported
// entry point, CreateInterface; another library asks it for an interface by name.

enum {
    IFACE_OK = 0,
    IFACE_FAILED = 1,
};

typedef void* (*CreateInterfaceFn)(const char* pName, int* pReturnCode);
typedef void* (*InstantiateInterfaceFn)();

// A registration; meant for static objects made when the library loads. The name is not copied.
class InterfaceReg {
public:
    InterfaceReg(InstantiateInterfaceFn fn, const char* pName);

    InstantiateInterfaceFn m_CreateFn;
    const char* m_pName;
    InterfaceReg* m_pNext;

    // Head of the list, newest first.
    static InterfaceReg* s_pInterfaceRegs;
};

// The first registration named pName (byte for byte): status IFACE_OK and the factory's result; none:
// IFACE_FAILED and null. pReturnCode may be null.
extern "C" __attribute__((visibility("default"))) void* CreateInterface(const char* pName, int* pReturnCode);

// Handle of a loaded library (the dynamic loader's handle).
struct CSysModule;

// Loads a library by file name (searched the loader's way) or by absolute path. A relative path with a
// folder part would load code from the working folder and is refused.
CSysModule* Sys_LoadModule(const char* pModuleName);
void Sys_UnloadModule(CSysModule* pModule);
// The module's exported CreateInterface, or null.
CreateInterfaceFn Sys_GetFactory(CSysModule* pModule);
// The same for a library that is already loaded, by name.
CreateInterfaceFn Sys_GetFactory(const char* pModuleName);
CreateInterfaceFn Sys_GetFactoryThis();

// Handle of a library that is already loaded, or null; the library is never loaded by this call, so the
// handle stays valid as long as the library does.
void* GetModuleHandle(const char* pModuleName);
void* Sys_GetProcAddress(const char* pModuleName, const char* pName);
