// The toolkit's font configuration keeps a few allocations for the life of
// the process; they are not ours to free and must not fail the tests.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Core.so\n"
           "leak:libQt6Widgets.so\n";
}
