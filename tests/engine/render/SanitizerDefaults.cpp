// Sanitizer defaults of the renderer's tests. Mesa loads its driver with dlopen, and LeakSanitizer's record of
// that dynamic TLS can read garbage on this glibc, which crashes its scan at exit (seen with llvmpipe, depending
// only on the heap's layout). Dynamic TLS is not tracked here; every other check stays as the environment sets it.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
