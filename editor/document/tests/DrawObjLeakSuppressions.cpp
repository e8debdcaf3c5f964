// Font configuration keeps a few allocations for the life of the process once
// text has been measured; they are not ours to free and must not fail the
// tests. One definition serves the whole test program of this folder.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
