// Feeds arbitrary bytes to the table reader as a table file of one of the program's layouts, then walks,
// orders and writes what it read: whatever a file holds, reading must end without a crash or a leak. The
// two exchange files come from other devices: they go through the reader of received files, which must
// also end, and soon, whatever schema a peer gives them.
#include "store/Table.h"
#include "store/TableFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace orvane;
using namespace orvane::store;

namespace {

const TableLayout& layoutFor(std::uint8_t choice)
{
    const TableLayout* layouts[] = {&layouts::history(),    &layouts::options(),     &layouts::toolbar(),
                                    &layouts::thumbs(),     &layouts::listDefs(),    &layouts::favFolders(),
                                    &layouts::tranBookMrks(), &layouts::tranLists()};
    return *layouts[choice % std::size(layouts)];
}

bool received(const TableLayout& layout)
{
    return &layout == &layouts::tranBookMrks() || &layout == &layouts::tranLists();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    if (size == 0)
        return 0;
    const TableLayout& layout = layoutFor(data[0]);
    const QString path = dir.filePath(layout.fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    file.close();

    if (received(layout)) {
        if (const Result<TableContent> read = tablefile::readReceived(path, layout))
            for (const auto& record : read->records)
                for (int i = 0; i < int(layout.fields.size()); ++i)
                    record->values.value(i);
        return 0;
    }
    // What was read is written back to a copy when the table closes, as the program does.
    Table table(layout);
    table.setFileName(dir.filePath(QStringLiteral("copy.cds")));
    table.create();
    if (table.loadFromFile(path)) {
        table.setIndexFieldNames(layout.fields.back().name);
        for (table.first(); !table.eof(); table.next())
            for (int i = 0; i < int(layout.fields.size()); ++i)
                table.field(i);
    }
    return 0;
}
