// The Release program as built: a position-independent executable with full RELRO, immediate
// binding, the stack protector and fortified calls, read from its ELF headers with readelf.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace {

QString readelf(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral(OLVENITIQUE_READELF), QStringList {QStringLiteral("-W")} + arguments
                                                     + QStringList {QStringLiteral(OLVENITIQUE_PROGRAM)});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "readelf " << arguments.join(u' ').toStdString() << " failed: "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

struct Property {
    const char* name;
    QStringList readelfArguments;
    const char* pattern; // must match a line of readelf's output

    friend void PrintTo(const Property& p, std::ostream* os) { *os << p.name; }
};

class Hardened : public ::testing::TestWithParam<Property> {
};

TEST_P(Hardened, TheProgramHasIt)
{
    const Property& property = GetParam();
    const QString output = readelf(property.readelfArguments);
    ASSERT_FALSE(output.isEmpty());
    const QRegularExpression pattern(QString::fromUtf8(property.pattern), QRegularExpression::MultilineOption);
    ASSERT_TRUE(pattern.isValid());
    EXPECT_TRUE(pattern.match(output).hasMatch())
        << "no line matches " << property.pattern << " in:\n" << output.left(6000).toStdString();
}

const QStringList header {QStringLiteral("--file-header")};
const QStringList segments {QStringLiteral("--program-headers")};
const QStringList dynamic {QStringLiteral("--dynamic")};
const QStringList symbols {QStringLiteral("--dyn-syms")};

INSTANTIATE_TEST_SUITE_P(Release, Hardened,
    ::testing::Values(
        // A PIE is a shared object (DYN) that asks for a program interpreter; a shared library
        // is DYN too, but has no INTERP.
        Property {"PositionIndependentExecutable", header, R"(^\s*Type:\s+DYN\b)"},
        Property {"HasAnInterpreter", segments, R"(^\s*INTERP\s)"},
        Property {"PieFlagInTheDynamicSection", dynamic, R"(\(FLAGS_1\).*\bPIE\b)"},
        Property {"RelroSegment", segments, R"(^\s*GNU_RELRO\s)"},
        Property {"BindNow", dynamic, R"(\(BIND_NOW\)|\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b)"},
        Property {"StackProtector", symbols, R"(\s__stack_chk_fail\b)"},
        Property {"FortifiedCalls", symbols, R"(\s__\w+_chk(@|\s|$))"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
