/*
 * Compiles the program's resource script with windres into a temporary folder and parses the
 * result for the resource tests. compile() does the work and records a failure as text in error
 * instead of throwing it. compiledScript() runs it on first use and shares the outcome, from which
 * ofType() picks resources by numeric type.
 */
#include "compiled_script.hpp"

#include "bytes.hpp"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <filesystem>

namespace {

// The prefixed name is tried first, so it wins on a machine that has both. An empty string means
// neither is on PATH.
QString findWindres()
{
    for (const char* name : {"x86_64-w64-mingw32-windres", "windres"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

CompiledScript compile()
{
    CompiledScript compiled;
    const QString windres = findWindres();
    if (windres.isEmpty()) {
        compiled.error = "x86_64-w64-mingw32-windres is not on PATH: install the Debian package "
                         "binutils-mingw-w64-x86-64";
        return compiled;
    }
    // The folder and the .res file in it are deleted when dir goes out of scope, so the file has
    // to be read before compile() returns.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        compiled.error = "cannot make a temporary folder: " + dir.errorString().toStdString();
        return compiled;
    }
    const QString res = dir.filePath("olvenitique.res");
    const QString icoDir = QString::fromStdString(std::filesystem::path(OLVENITIQUE_ICO_FILE).parent_path().string());

    // windres looks for a MinGW gcc to preprocess with; the host compiler does as well.
    QProcess process;
    process.start(windres, {
                               QStringLiteral("--preprocessor=" OLVENITIQUE_PREPROCESSOR),
                               QStringLiteral("--preprocessor-arg=-E"),
                               QStringLiteral("--preprocessor-arg=-xc"),
                               QStringLiteral("--preprocessor-arg=-DRC_INVOKED"),
                               QStringLiteral("--include-dir=") + icoDir,
                               QStringLiteral("--input-format=rc"),
                               QStringLiteral("--output-format=res"),
                               QStringLiteral("--input=" OLVENITIQUE_RC_FILE),
                               QStringLiteral("--output=") + res,
                           });
    // waitForFinished(-1) has no time limit and gives false when windres could not be started; the
    // other two tests catch a crash and a non-zero exit code.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        compiled.error = windres.toStdString() + " failed: " + process.errorString().toStdString() + "\n"
                         + process.readAllStandardError().toStdString();
        return compiled;
    }
    try {
        compiled.resources = parseRes(readFile(res.toStdString()));
    } catch (const std::exception& e) {
        compiled.error = std::string("cannot read what windres wrote: ") + e.what();
    }
    return compiled;
}

} // namespace

// The pointers lead into resources and hold as long as that vector is left alone. A type named by
// a string has ordinal -1.
std::vector<const Resource*> CompiledScript::ofType(int type) const
{
    std::vector<const Resource*> found;
    for (const Resource& resource : resources)
        if (resource.type.ordinal == type)
            found.push_back(&resource);
    return found;
}

const CompiledScript& compiledScript()
{
    // A failed compile is kept too: later callers get the same error without running windres
    // again.
    static const CompiledScript compiled = compile();
    return compiled;
}

std::string ascii(const std::u16string& s)
{
    std::string out;
    for (const char16_t c : s)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}
