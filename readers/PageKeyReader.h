#pragma once

#include "shell/Screen.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace readers {

// One link of a paging click's chain: when the key equals `key`, it becomes `newKey` and the
// page controls of `newKey` are shown.
struct PagingTest {
    QString key;
    QString newKey;
};

// The first link of a chain that leaves the screen: when the key equals `key`, the screen
// switches to `target` and the click ends there.
struct HandOver {
    QString key;
    QString target;
};

struct Chain {
    std::optional<HandOver> handOver;
    std::vector<PagingTest> tests;
};

// What makes one reader differ from another, besides its layout.
struct ReaderTables {
    QString firstKey;
    std::vector<std::pair<QString, QStringList>> keyTable; // key, the page controls shown under it
    QStringList writeOrder;                                 // every page control, once
    Chain next;                                             // Click of imgnext
    Chain back;                                             // Click of imgback
};

// A reader pages through its page pictures by a page key kept in the Caption of its hidden
// Label1, and nowhere else. Each test of a paging click reads the key afresh, and every test
// runs, so the order of the tests is what makes one click one step.
class PageKeyReader : public shell::Screen {
public:
    PageKeyReader(forms::FormLayout layout, ReaderTables tables);

    const ReaderTables& tables() const { return tables_; }

private:
    void Form_Load();
    void imgnext_Click();
    void imgback_Click();
    void imghome_Click();
    void imgexit_Click();

    void page(const Chain& chain);
    void showPage(const QString& key);

    ReaderTables tables_;
};

} // namespace readers
