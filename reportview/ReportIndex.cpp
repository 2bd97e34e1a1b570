/*
 * Reads the report's HTML in pieces and indexes its table rows. append adds to m_text and lets
 * parse go on from m_pos, which moves only past markup read whole, so a cut row is read again from
 * its start when more text comes. appendRow can instead drop a row's text and keep its ordinal,
 * with a splice marking its place. Both decode with parseRow into the shared m_scratch and hand
 * the row to the sink; row decodes it again later, from m_text or RowText. The first unsupported
 * markup stops the reading until clear, while text is still collected.
 */
#include "ReportIndex.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>

namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\f';
}

qsizetype skipBlanks(QStringView text, qsizetype pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos;
}

// One start or end tag; its name and attributes are views into the text.
struct Tag {
    struct Attribute {
        QStringView name;
        QStringView value;
    };
    static constexpr std::size_t kMaxAttributes = 8;

    QStringView name;
    bool end = false;
    std::array<Attribute, kMaxAttributes> attributes;
    std::size_t attributeCount = 0;
    qsizetype after = 0; // the position after its '>'

    bool is(const char* wanted) const { return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0; }
    // The first of two equal names wins. The pointer leads into this Tag, so it must be used
    // before readTag fills the same object again.
    const QStringView* attribute(const char* wanted) const
    {
        for (std::size_t i = 0; i < attributeCount; ++i) {
            if (attributes[i].name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0)
                return &attributes[i].value;
        }
        return nullptr;
    }
    // True when every attribute is one of `allowed`.
    bool onlyAttributes(std::initializer_list<const char*> allowed) const
    {
        return std::all_of(attributes.begin(), attributes.begin() + attributeCount, [&](const Attribute& a) {
            return std::any_of(allowed.begin(), allowed.end(), [&](const char* n) {
                return a.name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
            });
        });
    }
    QString describe() const
    {
        return QLatin1String(end ? "</" : "<") + name.toString().toLower() + QLatin1String(">");
    }
};

enum class TagResult { Complete, Incomplete, Malformed };

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':');
}

// Reads the tag whose '<' is at `pos`.
TagResult readTag(QStringView text, qsizetype pos, Tag& tag)
{
    tag.end = false;
    tag.attributeCount = 0;
    qsizetype i = pos + 1;
    if (i >= text.size())
        return TagResult::Incomplete;
    if (text[i] == QLatin1Char('/')) {
        tag.end = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < text.size() && isNameChar(text[i]))
        ++i;
    if (i >= text.size())
        return TagResult::Incomplete;
    // A comment or doctype ends here, as an exclamation mark is no name character.
    if (i == nameStart)
        return TagResult::Malformed;
    tag.name = text.mid(nameStart, i - nameStart);
    while (true) {
        i = skipBlanks(text, i);
        if (i >= text.size())
            return TagResult::Incomplete;
        const QChar c = text[i];
        if (c == QLatin1Char('>')) {
            tag.after = i + 1;
            return TagResult::Complete;
        }
        if (c == QLatin1Char('/')) {
            if (i + 1 >= text.size())
                return TagResult::Incomplete;
            if (text[i + 1] != QLatin1Char('>'))
                return TagResult::Malformed;
            tag.after = i + 2;
            return TagResult::Complete;
        }
        const qsizetype attrStart = i;
        while (i < text.size() && isNameChar(text[i]))
            ++i;
        if (i >= text.size())
            return TagResult::Incomplete;
        if (i == attrStart)
            return TagResult::Malformed;
        const QStringView name = text.mid(attrStart, i - attrStart);
        QStringView value;
        i = skipBlanks(text, i);
        if (i >= text.size())
            return TagResult::Incomplete;
        if (text[i] == QLatin1Char('=')) {
            i = skipBlanks(text, i + 1);
            if (i >= text.size())
                return TagResult::Incomplete;
            const QChar quote = text[i];
            if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                const qsizetype close = text.indexOf(quote, i + 1);
                if (close < 0)
                    return TagResult::Incomplete;
                value = text.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < text.size() && !isBlank(text[i]) && text[i] != QLatin1Char('>'))
                    ++i;
                value = text.mid(valueStart, i - valueStart);
            }
            // Values with references are not worth the trouble: none of ours has one.
            if (value.contains(QLatin1Char('&')) || value.contains(QLatin1Char('<')))
                return TagResult::Malformed;
        }
        // Checked before the write: a ninth attribute would fall outside the array.
        if (tag.attributeCount == Tag::kMaxAttributes)
            return TagResult::Malformed;
        tag.attributes[tag.attributeCount++] = {name, value};
    }
}

// Where reading stops short of a complete tag or row: the text ends inside it
// (wait for the next piece), or it uses markup this reader does not read.
constexpr qsizetype kIncomplete = -1;
constexpr qsizetype kUnsupported = -2;

// Reads the tag whose '<' is at `pos` into `tag`. Returns 0 when it is
// complete; otherwise kIncomplete, or kUnsupported with `why` said.
qsizetype readCompleteTag(QStringView text, qsizetype pos, Tag& tag, QString& why)
{
    switch (readTag(text, pos, tag)) {
    case TagResult::Incomplete: return kIncomplete;
    case TagResult::Malformed: why = QStringLiteral("malformed tag"); return kUnsupported;
    case TagResult::Complete: break;
    }
    return 0;
}

// Decodes the character reference at `pos` (its '&'). Returns the position
// after it; `pos` + 1 with a literal '&' for an ampersand that starts none;
// -1 for a named reference this reader does not know.
qsizetype readReference(QStringView text, qsizetype pos, QString& out)
{
    qsizetype i = pos + 1;
    if (i < text.size() && text[i] == QLatin1Char('#')) {
        ++i;
        int base = 10;
        if (i < text.size() && (text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
            base = 16;
            ++i;
        }
        // The ASCII letters and digits that follow, for std::from_chars to
        // take the digits from.
        std::string ascii;
        // from_chars stops at the first character that is no digit of the base: &#65z collects
        // 65z, takes 65 as the letter A and leaves the z as text.
        for (qsizetype k = i; k < text.size() && text[k].unicode() < 0x80 && text[k].isLetterOrNumber(); ++k)
            ascii += char(text[k].unicode());
        std::uint32_t number = 0;
        const auto [digitsEnd, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number, base);
        if (digitsEnd == ascii.data()) {
            out += QLatin1Char('&');
            return pos + 1;
        }
        i += digitsEnd - ascii.data();
        if (i < text.size() && text[i] == QLatin1Char(';'))
            ++i;
        // A number too large for 32 bits still has its digits skipped by from_chars, which reports
        // it in error. That, zero, a surrogate (0xD800 to 0xDFFF) or a value above 0x10FFFF gives
        // one replacement character.
        const bool valid = error == std::errc() && number != 0 && number <= 0x10FFFF && (number < 0xD800 || number > 0xDFFF);
        const char32_t value = valid ? char32_t(number) : U'\uFFFD';
        out += QString::fromUcs4(&value, 1);
        return i;
    }
    qsizetype end = i;
    while (end < text.size() && end - i < 10 && text[end].isLetterOrNumber())
        ++end;
    // An ampersand between blanks, or a name without its semicolon, stays as written. A name cut
    // off by the end of the text is treated so too, but the row is then incomplete and is decoded
    // again from its start.
    if (end == i || end >= text.size() || text[end] != QLatin1Char(';')) {
        out += QLatin1Char('&');
        return pos + 1;
    }
    const QStringView name = text.mid(i, end - i);
    static const std::pair<const char*, char16_t> known[] = {
        {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"nbsp", u'\u00A0'}, {"quot", u'"'}, {"apos", u'\''}};
    for (const auto& [n, c] : known) {
        if (name == QLatin1String(n)) {
            out += QChar(c);
            return end + 1;
        }
    }
    return -1;
}

} // namespace

QString ReportIndex::Cell::plainText() const
{
    // A copy is changed, since boldRuns counts in the original text and would not fit the trimmed
    // string.
    QString plain = text;
    plain.replace(QChar(0x00A0), QLatin1Char(' '));
    return plain.trimmed();
}

// The sink and the RowText stay set, so the next document is read with the same callbacks.
void ReportIndex::clear()
{
    m_text.clear();
    m_pos = 0;
    m_rows = {};
    m_keptCount = 0;
    m_keptStriped = {};
    m_splices = {};
    m_sheet = ReportStyleSheet{};
    m_unsupported.clear();
    m_cellSpacing = 2;
    m_cellPadding = 1;
    m_inTable = m_tableStarted = false;
}

void ReportIndex::append(const QString& piece)
{
    m_text += piece;
    if (isSupported())
        parse();
}

// Unread text, such as a cut tag, must be joined by what follows it, so the row then goes to
// append. The ordinal must also stay below the kKeptRow bit.
void ReportIndex::appendRow(const QString& rowText)
{
    // A row stands on its own only where everything before it is read and
    // it goes into the table.
    if (!m_rowText || !isSupported() || !m_inTable || m_pos < m_text.size() || m_keptCount >= kKeptRow - 1) {
        append(rowText);
        return;
    }
    QString why;
    const qsizetype end = parseRow(rowText, skipBlanks(rowText, 0), m_scratch, why);
    // parseRow has touched only m_scratch so far, so append can take the row afresh; its parse
    // also records the reason, which is not passed on from here.
    if (end < 0 || skipBlanks(rowText, end) != rowText.size()) {
        append(rowText);
        return;
    }
    const std::uint32_t ordinal = m_keptCount++;
    const auto textPosition = std::uint32_t(m_text.size());
    // Rows that follow each other with no text between share a splice. Three rows kept after 500
    // characters give {500, 0, 3}; if 20 characters then come, the next row opens {520, 3, 1}.
    if (m_splices.empty() || m_splices.back().textPosition != textPosition)
        m_splices.push_back({textPosition, ordinal, 0});
    ++m_splices.back().count;
    // Entries are pushed in the order of arrival, so kept rows and text rows share one numbering;
    // ordinal 5 is stored as 0x80000005.
    m_rows.push_back(kKeptRow | ordinal);
    m_keptStriped.push_back(!m_scratch.cls.isEmpty());
    m_tableStarted = true;
    // The row is already counted when the sink runs. m_scratch is overwritten by the next row, so
    // the sink must copy what it wants to keep.
    if (m_sink)
        m_sink(qsizetype(m_rows.size()) - 1, m_scratch);
}

void ReportIndex::compact()
{
    m_text.squeeze();
    m_rows.shrink_to_fit();
    m_keptStriped.shrink_to_fit();
    m_splices.shrink_to_fit();
}

// Splices are in ascending text position, so one pass is enough, with at as the end of the text
// copied so far. Splices {500, 0, 3} and {520, 3, 1} give characters 0 to 499, kept rows 0 to 2,
// characters 500 to 519, kept row 3, then the rest.
QString ReportIndex::documentText() const
{
    if (m_splices.empty())
        return m_text;
    QString document;
    QString rowText;
    qsizetype at = 0;
    for (const Splice& splice : m_splices) {
        document += QStringView(m_text).mid(at, qsizetype(splice.textPosition) - at);
        at = qsizetype(splice.textPosition);
        for (std::uint32_t k = splice.firstKept; k < splice.firstKept + splice.count; ++k) {
            rowText.resize(0);
            m_rowText(k, m_keptStriped[k], rowText);
            document += rowText;
        }
    }
    document += QStringView(m_text).mid(at);
    return document;
}

ReportIndex::KeptBlock ReportIndex::keptBlock() const
{
    // One splice means that no text, and so no text row, came between the kept rows: they are
    // consecutive in m_rows. Two rows from the text followed by 100 kept ones give {2, 100}.
    if (m_splices.size() != 1)
        return {};
    // The kept rows follow the text rows read before the splice.
    const auto first = std::find_if(m_rows.begin(), m_rows.end(), [](std::uint32_t entry) { return entry & kKeptRow; });
    const qsizetype firstRow = qsizetype(first - m_rows.begin());
    return {firstRow, qsizetype(m_splices.front().count)};
}

void ReportIndex::fail(const QString& why)
{
    // The first reason stays. A non-empty one is also what makes isSupported false.
    if (m_unsupported.isEmpty())
        m_unsupported = why;
}

// Touches no index state, so first reading and later decoding share it. Only a returned position
// means that the row is whole: after -1 or -2 it may hold cells of this row mixed with those of
// the one before.
qsizetype ReportIndex::parseRow(QStringView text, qsizetype start, Row& row, QString& why)
{
    // The row's strings keep their room from one row to the next.
    std::size_t cellCount = 0;
    const auto unsupported = [&](const QString& what) {
        why = what;
        return kUnsupported;
    };
    const auto assign = [](QString& to, QStringView from) {
        to.resize(0);
        to.append(from);
    };
    Tag tag;
    if (const qsizetype failed = readCompleteTag(text, start, tag, why))
        return failed;
    if (!tag.is("tr") || tag.end)
        return unsupported(QStringLiteral("expected a table row"));
    if (!tag.onlyAttributes({"class"}))
        return unsupported(QStringLiteral("row attribute not drawn"));
    const QStringView* rowClass = tag.attribute("class");
    assign(row.cls, rowClass ? *rowClass : QStringView());
    qsizetype pos = tag.after;
    while (true) {
        pos = skipBlanks(text, pos);
        if (pos >= text.size())
            return kIncomplete;
        if (text[pos] != QLatin1Char('<'))
            return unsupported(QStringLiteral("text between table cells"));
        if (const qsizetype failed = readCompleteTag(text, pos, tag, why))
            return failed;
        if (tag.end && tag.is("tr")) {
            // Drops the cells left from a longer row before: after six cells, a row of four must
            // lose two.
            row.cells.resize(cellCount);
            return tag.after;
        }
        if (tag.end || !tag.is("td"))
            return unsupported(tag.describe() + QLatin1String(" in a table row"));
        if (!tag.onlyAttributes({"class", "align", "colspan"}))
            return unsupported(QStringLiteral("cell attribute not drawn"));
        if (row.cells.size() == cellCount)
            row.cells.emplace_back();
        // Taken only after the vector has grown, as growing can move the cells.
        Cell& cell = row.cells[cellCount++];
        const QStringView* cls = tag.attribute("class");
        assign(cell.cls, cls ? *cls : QStringView());
        const QStringView* align = tag.attribute("align");
        assign(cell.align, align ? *align : QStringView());
        cell.colspan = 1;
        cell.text.resize(0);
        cell.boldRuns.clear();
        if (const QStringView* v = tag.attribute("colspan")) {
            bool ok = false;
            cell.colspan = v->toInt(&ok);
            if (!ok || cell.colspan < 1 || cell.colspan > 1000)
                return unsupported(QStringLiteral("colspan not drawn"));
        }
        // The cell's content: text, references and bold runs.
        pos = tag.after;
        // boldStart is where the outermost <b> began in cell.text. A blank waits in blankPending
        // until it is known what follows: Total, two blanks, then <b>12</b> give "Total 12" with
        // the run [6, 8).
        int boldDepth = 0;
        int boldStart = 0;
        bool blankPending = false;
        while (true) {
            if (pos >= text.size())
                return kIncomplete;
            const QChar c = text[pos];
            if (c == QLatin1Char('<')) {
                if (const qsizetype failed = readCompleteTag(text, pos, tag, why))
                    return failed;
                if (tag.is("b") && tag.attributeCount == 0) {
                    // Written before the position is taken: a blank in front of <b> stays outside
                    // the run, one in front of </b> falls inside.
                    if (std::exchange(blankPending, false))
                        cell.text += QLatin1Char(' ');
                    // Only the outermost pair makes a run: <b>a<b>b</b>c</b> gives the single run
                    // [0, 3). An empty pair makes none, and a </b> that closes nothing is passed
                    // over.
                    if (!tag.end && boldDepth++ == 0)
                        boldStart = int(cell.text.size());
                    else if (tag.end && boldDepth > 0 && --boldDepth == 0 && int(cell.text.size()) > boldStart)
                        cell.boldRuns.emplace_back(boldStart, int(cell.text.size()));
                    pos = tag.after;
                    continue;
                }
                if (tag.is("td") && tag.end)
                    break;
                return unsupported(tag.describe() + QLatin1String(" in a table cell"));
            }
            if (isBlank(c)) {
                // Blanks collapse into one; none at the start of the cell.
                blankPending = !cell.text.isEmpty();
                ++pos;
                continue;
            }
            if (std::exchange(blankPending, false))
                cell.text += QLatin1Char(' ');
            if (c == QLatin1Char('&')) {
                // The decoded character is added directly, so &lt; opens no tag and &nbsp; does
                // not collapse.
                pos = readReference(text, pos, cell.text);
                // The -1 must not be passed on: as parseRow's result it would mean an incomplete
                // row, and the reader would wait for text that cannot help.
                if (pos < 0)
                    return unsupported(QStringLiteral("character reference not known"));
                continue;
            }
            // Plain text up to the next markup or blank, in one piece.
            qsizetype end = pos + 1;
            while (end < text.size() && text[end] != QLatin1Char('<') && text[end] != QLatin1Char('&') && !isBlank(text[end]))
                ++end;
            cell.text.append(text.mid(pos, end - pos));
            pos = end;
        }
        if (blankPending)
            cell.text += QLatin1Char(' ');
        if (boldDepth > 0 && int(cell.text.size()) > boldStart)
            cell.boldRuns.emplace_back(boldStart, int(cell.text.size()));
        // The tag is still the </td> that ended the loop.
        pos = tag.after;
    }
}

// Gives a kept row the stripe it was written with; for a text row the flag has no effect.
ReportIndex::Row ReportIndex::row(qsizetype index) const
{
    const std::uint32_t entry = m_rows.at(std::size_t(index));
    return row(index, (entry & kKeptRow) && m_keptStriped[entry & ~kKeptRow]);
}

ReportIndex::Row ReportIndex::row(qsizetype index, bool striped) const
{
    Row row;
    QString why;
    const std::uint32_t entry = m_rows.at(std::size_t(index));
    if (entry & kKeptRow) {
        const std::uint32_t ordinal = entry & ~kKeptRow;
        QString text;
        // Needs the RowText under which the rows were kept, or one that gives the same rows. Its
        // markup must be readable by parseRow, whose result is not looked at here.
        m_rowText(ordinal, striped, text);
        parseRow(text, skipBlanks(text, 0), row, why);
        return row;
    }
    // The position stays good because m_text only grows until clear, and parse has read this row
    // whole before.
    parseRow(m_text, entry, row, why);
    return row;
}

void ReportIndex::parse()
{
    // The view serves the whole loop, so the sink called from it must not add to this index or
    // clear it.
    const QStringView text(m_text);
    // False when the tag at `at` is cut off (wait for more) or unsupported.
    const auto readComplete = [&](qsizetype at, Tag& tag) {
        QString why;
        const qsizetype stop = readCompleteTag(text, at, tag, why);
        if (stop == kUnsupported)
            fail(why);
        return stop == 0;
    };
    while (isSupported()) {
        // Skipping blanks here lets m_pos reach the end of the text after a trailing line break,
        // which appendRow needs before it can keep a row.
        m_pos = skipBlanks(text, m_pos);
        if (m_pos >= text.size())
            return;
        if (text[m_pos] != QLatin1Char('<')) {
            fail(QStringLiteral("text outside the table"));
            return;
        }
        Tag tag;
        if (!readComplete(m_pos, tag))
            return;
        if (tag.is("tr") && !tag.end) {
            if (!m_inTable) {
                fail(QStringLiteral("a row outside a table"));
                return;
            }
            QString why;
            const qsizetype end = parseRow(text, m_pos, m_scratch, why);
            if (end == kIncomplete)
                return;
            if (end == kUnsupported) {
                fail(why);
                return;
            }
            // Positions need the 31 bits below kKeptRow; a row at 2147483648 or later would be
            // taken for a kept one.
            if (std::uint64_t(m_pos) >= kKeptRow) {
                fail(QStringLiteral("document too long"));
                return;
            }
            m_rows.push_back(std::uint32_t(m_pos));
            m_pos = end;
            if (m_sink)
                m_sink(qsizetype(m_rows.size()) - 1, m_scratch);
            continue;
        }
        if (tag.is("style") && !tag.end) {
            // The rules are handed over only when the closing tag is whole; adding a part now
            // would add it a second time when the block is read again.
            const qsizetype close = text.indexOf(QLatin1String("</style"), tag.after, Qt::CaseInsensitive);
            if (close < 0)
                return;
            Tag closing;
            if (!readComplete(close, closing))
                return;
            if (m_tableStarted) {
                fail(QStringLiteral("a style block after the table began"));
                return;
            }
            if (!m_sheet.addRules(text.mid(tag.after, close - tag.after))) {
                fail(m_sheet.unsupported());
                return;
            }
            m_pos = closing.after;
            continue;
        }
        if (tag.is("body") && !tag.end) {
            if (!tag.onlyAttributes({"style"}) || (tag.attribute("style") && !m_sheet.setBodyStyle(*tag.attribute("style")))) {
                fail(m_sheet.isSupported() ? QStringLiteral("body attribute not drawn") : m_sheet.unsupported());
                return;
            }
        } else if (tag.is("table") && !tag.end) {
            if (m_tableStarted) {
                fail(QStringLiteral("a second table"));
                return;
            }
            if (!tag.onlyAttributes({"id", "cellpadding", "cellspacing"})) {
                fail(QStringLiteral("table attribute not drawn"));
                return;
            }
            for (const auto& [attribute, target] : {std::pair{"cellpadding", &m_cellPadding}, std::pair{"cellspacing", &m_cellSpacing}}) {
                if (const QStringView* v = tag.attribute(attribute)) {
                    bool ok = false;
                    const int value = v->toInt(&ok);
                    if (!ok || value < 0 || value > 1000) {
                        fail(QStringLiteral("table attribute not drawn"));
                        return;
                    }
                    *target = value;
                }
            }
            // m_inTable ends with </table>, m_tableStarted does not: a second table or a later
            // style block is refused even then.
            m_inTable = m_tableStarted = true;
        } else if (tag.is("table") && tag.end) {
            m_inTable = false;
        } else if (tag.is("head") || tag.is("html") || (tag.is("body") && tag.end) || (tag.is("meta") && !tag.end)) {
            // Structure only.
        } else {
            fail(tag.describe() + QLatin1String(" not drawn"));
            return;
        }
        // Rows and style blocks have moved m_pos themselves; this is for tags taken on their own.
        m_pos = tag.after;
    }
}
