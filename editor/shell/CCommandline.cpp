/*
 * Splits the program's arguments into flags and paths. ParseArguments asks IsFlag about each one
 * and hands it to ParseParam, where a later path replaces an earlier one; LastFileArgument applies
 * the same rule to the unconverted arguments.
 */
#include "editor/shell/CCommandline.h"

void CCommandline::ParseParam(const char* pszParam, vesk::BOOL bFlag, vesk::BOOL)
{
    if (!bFlag && pszParam)
        m_strFileName = pszParam;
}

bool CCommandline::IsFlag(const std::string& arg)
{
    // An empty argument, a lone "-" or a lone "/" counts as a path.
    if (arg.size() < 2)
        return false;
    if (arg[0] == '-')
        return true;
    // "/c" has no second slash and is a flag; in "/home/x" the search from index 1 finds one at 5,
    // so it is a path.
    return arg[0] == '/' && arg.find('/', 1) == std::string::npos;
}

void CCommandline::ParseArguments(const std::vector<std::string>& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const bool flag = IsFlag(args[i]);
        // The system gives UTF-8; the editor keeps its paths in its own code page.
        const std::string param = vesk::CString::FromUtf8(args[i]).str();
        ParseParam(flag ? param.c_str() + 1 : param.c_str(), flag ? TRUE : FALSE, i + 1 == args.size() ? TRUE : FALSE);
    }
}

std::string CCommandline::LastFileArgument(const std::vector<std::string>& args)
{
    std::string file;
    for (const std::string& a : args)
        if (!IsFlag(a))
            file = a;
    return file;
}
