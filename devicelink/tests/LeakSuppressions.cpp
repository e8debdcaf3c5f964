// The font library keeps its configuration cache for the life of the process;
// the leak checker would count it against the tests that draw text.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
