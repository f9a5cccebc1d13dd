/*
 * Runs a reader from its tables. Loading sets the first key, and a next or back click passes the
 * key through its chain. Whenever a test matches, showPage sets the visibility of the controls in
 * writeOrder from the key's row in keyTable. Home and exit leave the screen without looking at the
 * key.
 */
#include "PageKeyReader.h"

#include <algorithm>

namespace readers {

namespace {
const QString keyLabel = QStringLiteral("Label1");
}

PageKeyReader::PageKeyReader(forms::FormLayout layout, ReaderTables tables)
    : Screen(std::move(layout))
    , tables_(std::move(tables))
{
    onLoad([this] { Form_Load(); });
    onClick(QStringLiteral("imgnext"), [this] { imgnext_Click(); });
    onClick(QStringLiteral("imgback"), [this] { imgback_Click(); });
    onClick(QStringLiteral("imghome"), [this] { imghome_Click(); });
    onClick(QStringLiteral("imgexit"), [this] { imgexit_Click(); });
}

void PageKeyReader::Form_Load()
{
    setCaption(keyLabel, tables_.firstKey);
    showPage(tables_.firstKey);
}

void PageKeyReader::imgnext_Click()
{
    page(tables_.next);
}

void PageKeyReader::imgback_Click()
{
    page(tables_.back);
}

void PageKeyReader::imghome_Click()
{
    switchTo(QStringLiteral("frmchoisir"));
}

void PageKeyReader::imgexit_Click()
{
    endProgram();
}

void PageKeyReader::page(const Chain& chain)
{
    // Compared before the tests run, so a click that arrives at this key shows its page and only
    // the next click leaves. The return keeps the tests from running on an unloaded screen.
    if (chain.handOver && caption(keyLabel) == chain.handOver->key) {
        switchTo(chain.handOver->target);
        return;
    }
    for (const PagingTest& test : chain.tests) {
        if (caption(keyLabel) == test.key) {
            setCaption(keyLabel, test.newKey);
            showPage(test.newKey);
        }
    }
}

void PageKeyReader::showPage(const QString& key)
{
    const auto row = std::find_if(tables_.keyTable.begin(), tables_.keyTable.end(),
                                  [&](const auto& entry) { return entry.first == key; });
    // A key without a row gives an empty list, which hides all the controls in writeOrder.
    const QStringList shown = row != tables_.keyTable.end() ? row->second : QStringList();
    for (const QString& control : tables_.writeOrder)
        setVisible(control, shown.contains(control));
}

} // namespace readers
