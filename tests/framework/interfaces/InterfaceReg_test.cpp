#include "interfaces/InterfaceReg.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "SpewCapture.h"

namespace {

int g_first = 1;
int g_second = 2;
void* MakeFirst() {
    return &g_first;
}
void* MakeSecond() {
    return &g_second;
}

// A system library that nothing in the test program links.
const char* const kUnloadedLibrary = "libBrokenLocale.so.1";

bool IsLoaded(const char* name) {
    void* h = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (h) {
        dlclose(h);
    }
    return h != nullptr;
}

}  // namespace

TEST(InterfaceRegistry, UnknownNamesFail) {
    int status = -1;
    EXPECT_EQ(CreateInterface("NoSuchInterface001", &status), nullptr);
    EXPECT_EQ(status, IFACE_FAILED);
    EXPECT_EQ(CreateInterface("NoSuchInterface001", nullptr), nullptr);
    EXPECT_EQ(CreateInterface(nullptr, &status), nullptr);
    EXPECT_EQ(status, IFACE_FAILED);
}

TEST(InterfaceRegistry, NewestRegistrationWins) {
    static InterfaceReg s_first(MakeFirst, "TestInterface001");
    static InterfaceReg s_second(MakeSecond, "TestInterface001");
    static InterfaceReg s_other(MakeFirst, "TestInterface002");
    int status = -1;
    EXPECT_EQ(CreateInterface("TestInterface001", &status), &g_second);
    EXPECT_EQ(status, IFACE_OK);
    EXPECT_EQ(CreateInterface("TestInterface002", &status), &g_first);
    // Names compare byte for byte.
    EXPECT_EQ(CreateInterface("testinterface001", &status), nullptr);
    EXPECT_EQ(status, IFACE_FAILED);
    EXPECT_EQ(Sys_GetFactoryThis(), &CreateInterface);
    EXPECT_EQ(Sys_GetFactoryThis()("TestInterface001", nullptr), &g_second);
}

TEST(ModuleLoading, MissingLibraryFailsWithBothMessages) {
    testsupport::SpewCapture spew;
    EXPECT_EQ(Sys_LoadModule("libtessaly_no_such_module.so"), nullptr);
    auto msgs = spew.Texts(SPEW_MESSAGE);
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0], "Loading Moudle : libtessaly_no_such_module.so\n");
    EXPECT_EQ(msgs[1].rfind("load model error : ", 0), 0u) << msgs[1];
    EXPECT_NE(msgs[1].find("libtessaly_no_such_module.so"), std::string::npos) << msgs[1];
}

TEST(ModuleLoading, RelativePathsAreNotLoaded) {
    testsupport::SpewCapture spew;
    for (const char* name : {"./libm.so.6", "lib/libm.so.6", "../libm.so.6"}) {
        EXPECT_EQ(Sys_LoadModule(name), nullptr) << name;
    }
    EXPECT_EQ(spew.Texts(SPEW_MESSAGE).size(), 6u);
    EXPECT_EQ(Sys_LoadModule(nullptr), nullptr);
}

TEST(ModuleLoading, LoadLookUpAndUnload) {
    testsupport::SpewCapture spew;
    ASSERT_FALSE(IsLoaded(kUnloadedLibrary));
    CSysModule* module = Sys_LoadModule(kUnloadedLibrary);
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(IsLoaded(kUnloadedLibrary));
    EXPECT_EQ(GetModuleHandle(kUnloadedLibrary), static_cast<void*>(module));
    // A system library exports no registry.
    EXPECT_EQ(Sys_GetFactory(module), nullptr);
    EXPECT_EQ(Sys_GetFactory(kUnloadedLibrary), nullptr);
    Sys_UnloadModule(module);
    Sys_UnloadModule(nullptr);
    EXPECT_EQ(Sys_GetFactory(static_cast<CSysModule*>(nullptr)), nullptr);
}

TEST(ModuleLoading, GetModuleHandleNeverLoads) {
    // A handle to a library nobody holds would dangle; the look-up must leave it unloaded.
    EXPECT_EQ(GetModuleHandle(kUnloadedLibrary), nullptr);
    EXPECT_FALSE(IsLoaded(kUnloadedLibrary));
    EXPECT_EQ(GetModuleHandle(nullptr), nullptr);

    // libc is loaded, so its handle and symbols are found.
    EXPECT_NE(GetModuleHandle("libc.so.6"), nullptr);
    EXPECT_EQ(Sys_GetProcAddress("libc.so.6", "gnu_get_libc_version"),
              dlsym(RTLD_DEFAULT, "gnu_get_libc_version"));
    EXPECT_EQ(Sys_GetProcAddress("libc.so.6", "no_such_symbol_xyz"), nullptr);
    EXPECT_EQ(Sys_GetProcAddress(kUnloadedLibrary, "strlen"), nullptr);
}
