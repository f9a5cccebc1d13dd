/*
 * Turns a call into one line of text, choosing by op which fields appear; the screen that makes
 * the call is left out.
 */
#include "Call.h"

namespace forms {

QString Call::describe() const
{
    switch (op) {
    case Op::ReadCaption:
        return QStringLiteral("read Caption of %1").arg(target);
    case Op::WriteCaption:
        return QStringLiteral("write Caption of %1 = \"%2\"").arg(target, text);
    case Op::WriteVisible:
        return QStringLiteral("write Visible of %1 = %2").arg(target, visible ? QStringLiteral("True") : QStringLiteral("False"));
    case Op::Show:
        return QStringLiteral("Show %1").arg(target);
    case Op::Unload:
        return QStringLiteral("Unload %1").arg(target);
    case Op::End:
        return QStringLiteral("End");
    }
    // Reached only when op holds a value outside the enumeration; the text is then null.
    return {};
}

} // namespace forms
