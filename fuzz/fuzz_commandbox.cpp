// Drives the command box's editing moves and history recall with arbitrary
// text. Input: byte 0 and 1 pick the selection, byte 2 the history cursor,
// byte 3 the sequence of operations; the rest is UTF-8 whose first line is
// the command line and whose other lines are the history. Besides crashes it
// checks that the selection always stays inside the line and that moves
// never change the text.
#include "input/HistoryNavigator.h"
#include "input/LineEditing.h"

#include <cstdint>
#include <cstdlib>

namespace {

void checkSelection(const CommandBoxText &line)
{
    if (line.selStart() < 0 || line.selLength() < 0 || line.selStart() + line.selLength() > line.text().size())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data + 4), qsizetype(size - 4))
                            .split(QLatin1Char('\n'));
    CommandBoxText line;
    line.setText(lines.takeFirst());
    line.setSelection(data[0] % (line.text().size() + 2), data[1] % (line.text().size() + 2));
    std::int32_t cursor = data[2] % (lines.size() + 3);
    HistoryNavigator history(lines, cursor);

    std::uint8_t operations = data[3];
    for (int step = 0; step < 4; ++step, operations >>= 2) {
        const QString before = line.text();
        const int operation = (operations & 3) + (step % 2) * 4;
        switch (operation) {
        case 0: LineEditing::wordLeft(line, true); break;
        case 1: LineEditing::wordRight(line, false, true); break;
        case 2: LineEditing::wordRight(line, true, false); break;
        case 3: LineEditing::wordLeft(line, false); break;
        case 4: history.older(line); break;
        case 5: history.newer(line); break;
        case 6: LineEditing::swapWords(line); break;
        default: LineEditing::codeToggle(line); break;
        }
        checkSelection(line);
        const bool isMove = operation < 4;
        if (isMove && line.text() != before)
            std::abort();
        const bool isHistoryStep = operation == 4 || operation == 5;
        if (isHistoryStep && (cursor < 0 || cursor > lines.size()))
            std::abort();
    }
    const bool withinLimit = line.text().size() <= CommandBoxText::kMaxLength;
    line.replaceSelection(LineEditing::pastedLine(line.text(), lines));
    checkSelection(line);
    if (withinLimit && line.text().size() > CommandBoxText::kMaxLength)
        std::abort();
    return 0;
}
