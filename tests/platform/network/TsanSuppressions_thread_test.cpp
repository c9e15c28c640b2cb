// cpp-httplib comes from the distribution as a shared library built without ThreadSanitizer: the runtime
// sees its memory accesses through the libc interceptors but not the synchronisation inside it, so reports
// that arise in its own server and client threads are noise. Races whose stacks pass through it are
// not reported; the rest of our code stays checked.
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }
