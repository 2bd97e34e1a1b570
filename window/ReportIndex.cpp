/*
 * Reads a report's HTML as it arrives in pieces and notes where each table row starts, so that a
 * row can be decoded again from the stored text. append adds to m_text and runs parse, which goes
 * on from m_pos; a tag, row or style block cut off by the end of the text leaves m_pos before it
 * and is read anew once more has come. parse and row share parseRow, so a row reads the same both
 * times. Markup outside the small known set ends in fail instead of being skipped.
 */
#include "ReportIndex.h"

#include <algorithm>
#include <limits>

namespace {

// The no-break space is not a blank here, so it survives the collapsing of blanks in parseRow;
// QChar::isSpace would take it for one.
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

// One start or end tag.
struct Tag {
    QString name;    // lower case
    bool end = false;
    std::vector<std::pair<QString, QString>> attributes; // names in lower case
    qsizetype after = 0; // the position after its '>'

    // Of a repeated attribute the first one counts. The pointer leads into `attributes` and is
    // lost when readTag fills this tag again, so callers copy the value first.
    const QString* attribute(const char* wanted) const
    {
        for (const auto& [name, value] : attributes) {
            if (name == QLatin1String(wanted))
                return &value;
        }
        return nullptr;
    }
    // True when every attribute is one of `allowed`.
    bool onlyAttributes(std::initializer_list<const char*> allowed) const
    {
        return std::all_of(attributes.begin(), attributes.end(), [&](const auto& a) {
            return std::any_of(allowed.begin(), allowed.end(), [&](const char* n) { return a.first == QLatin1String(n); });
        });
    }
};

// Incomplete means the text ended inside the tag and a later piece may finish it; Malformed means
// no further text can mend it.
enum class TagResult { Complete, Incomplete, Malformed };

// '!' is no name character, so a comment or a doctype comes out of readTag as Malformed.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':');
}

// Reads the tag whose '<' is at `pos`.
TagResult readTag(QStringView text, qsizetype pos, Tag& tag)
{
    // Callers use one Tag for many reads; without the reset, attributes of earlier tags would pile
    // up here.
    tag = Tag{};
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
    // Tested before the empty name: a text that ends in "</" has no name yet but may get one, and
    // "<t" may go on as "<td".
    if (i >= text.size())
        return TagResult::Incomplete;
    if (i == nameStart)
        return TagResult::Malformed;
    tag.name = text.mid(nameStart, i - nameStart).toString().toLower();
    while (true) {
        i = skipBlanks(text, i);
        if (i >= text.size())
            return TagResult::Incomplete;
        const QChar c = text[i];
        if (c == QLatin1Char('>')) {
            tag.after = i + 1;
            return TagResult::Complete;
        }
        // The slash of "/>" is not recorded: such a tag comes back like one closed with '>' alone.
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
        QString name = text.mid(attrStart, i - attrStart).toString().toLower();
        QString value;
        i = skipBlanks(text, i);
        if (i >= text.size())
            return TagResult::Incomplete;
        if (text[i] == QLatin1Char('=')) {
            i = skipBlanks(text, i + 1);
            if (i >= text.size())
                return TagResult::Incomplete;
            const QChar quote = text[i];
            if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                // Everything up to the matching quote belongs to the value, so a '>' inside quotes
                // does not end the tag.
                const qsizetype close = text.indexOf(quote, i + 1);
                if (close < 0)
                    return TagResult::Incomplete;
                value = text.mid(i + 1, close - i - 1).toString();
                i = close + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < text.size() && !isBlank(text[i]) && text[i] != QLatin1Char('>'))
                    ++i;
                value = text.mid(valueStart, i - valueStart).toString();
            }
            // Values with references are not worth the trouble: none of ours has one.
            if (value.contains(QLatin1Char('&')) || value.contains(QLatin1Char('<')))
                return TagResult::Malformed;
        }
        tag.attributes.emplace_back(std::move(name), std::move(value));
    }
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (base == 16 && u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (base == 16 && u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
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
        const qsizetype digitsStart = i;
        char32_t value = 0;
        bool tooLarge = false;
        while (i < text.size()) {
            const int digit = digitValue(text[i], base);
            if (digit < 0)
                break;
            value = value * base + digit;
            // Held at the largest code point so that more digits cannot wrap the 32 bits: the next
            // step gives at most 0x10FFFF * 16 + 15 = 0x10FFFFF. tooLarge remembers that the true
            // number was greater.
            if (value > 0x10FFFF) {
                tooLarge = true;
                value = 0x10FFFF;
            }
            ++i;
        }
        // "&#" or "&#x" without a digit is plain text: only the '&' is taken, and the caller reads
        // on from the '#'.
        if (i == digitsStart) {
            out += QLatin1Char('&');
            return pos + 1;
        }
        // The ';' may be missing: "&#65 " gives "A" and leaves the blank for the caller.
        if (i < text.size() && text[i] == QLatin1Char(';'))
            ++i;
        // Zero, the surrogates and numbers beyond Unicode cannot be shown as characters; U+FFFD
        // takes their place.
        if (tooLarge || value == 0 || (value >= 0xD800 && value <= 0xDFFF))
            value = 0xFFFD;
        out += QString::fromUcs4(&value, 1);
        return i;
    }
    qsizetype end = i;
    while (end < text.size() && end - i < 10 && text[end].isLetterOrNumber())
        ++end;
    // In "AT&T rules" the name "T" has no ';' after it, so the '&' stands for itself. The same
    // happens when the text ends inside a name, but then parseRow also runs into the end, returns
    // -1, and the row is read again later.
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

// Inner no-break spaces become ordinary ones, so the result can be compared with plain text; those
// at the ends are trimmed away.
QString ReportIndex::Cell::plainText() const
{
    QString plain = text;
    plain.replace(QChar(0x00A0), QLatin1Char(' '));
    return plain.trimmed();
}

// m_rows holds positions in m_text, so the two must be emptied together. m_sink stays set for the
// next report.
void ReportIndex::clear()
{
    m_text.clear();
    m_pos = 0;
    m_rows = {};
    m_sheet = ReportStyleSheet{};
    m_unsupported.clear();
    m_cellSpacing = 2;
    m_cellPadding = 1;
    m_inTable = m_tableStarted = m_tableEnded = false;
}

void ReportIndex::append(const QString& piece)
{
    m_text += piece;
    if (isSupported())
        parse();
}

bool ReportIndex::fail(const QString& why)
{
    if (m_unsupported.isEmpty())
        m_unsupported = why;
    return false;
}

// Returns the position after "</tr>", -1 when the text ends before it, or -2 with the reason in
// `why`. Only the arguments are written to, so parse can drop a half-read row and start it over.
qsizetype ReportIndex::parseRow(QStringView text, qsizetype start, Row& row, QString& why)
{
    row = Row{};
    const auto unsupported = [&](const QString& what) {
        why = what;
        return qsizetype(-2);
    };
    Tag tag;
    switch (readTag(text, start, tag)) {
    case TagResult::Incomplete: return -1;
    case TagResult::Malformed: return unsupported(QStringLiteral("malformed tag"));
    case TagResult::Complete: break;
    }
    if (tag.name != QLatin1String("tr") || tag.end)
        return unsupported(QStringLiteral("expected a table row"));
    if (!tag.onlyAttributes({"class"}))
        return unsupported(QStringLiteral("row attribute not drawn"));
    if (const QString* cls = tag.attribute("class"))
        row.cls = *cls;
    qsizetype pos = tag.after;
    while (true) {
        pos = skipBlanks(text, pos);
        if (pos >= text.size())
            return -1;
        if (text[pos] != QLatin1Char('<'))
            return unsupported(QStringLiteral("text between table cells"));
        switch (readTag(text, pos, tag)) {
        case TagResult::Incomplete: return -1;
        case TagResult::Malformed: return unsupported(QStringLiteral("malformed tag"));
        case TagResult::Complete: break;
        }
        // The only way out with success. End tags may not be left out: a "<td>" in an open cell or
        // a "<tr>" in an open row is refused.
        if (tag.end && tag.name == QLatin1String("tr"))
            return tag.after;
        if (tag.end || tag.name != QLatin1String("td"))
            return unsupported(QLatin1String("<") + (tag.end ? QLatin1String("/") : QLatin1String()) + tag.name
                               + QLatin1String("> in a table row"));
        if (!tag.onlyAttributes({"class", "align", "colspan"}))
            return unsupported(QStringLiteral("cell attribute not drawn"));
        Cell cell;
        if (const QString* v = tag.attribute("class"))
            cell.cls = *v;
        if (const QString* v = tag.attribute("align"))
            cell.align = *v;
        if (const QString* v = tag.attribute("colspan")) {
            bool ok = false;
            cell.colspan = v->toInt(&ok);
            if (!ok || cell.colspan < 1 || cell.colspan > 1000)
                return unsupported(QStringLiteral("colspan not drawn"));
        }
        // The cell's content: text, references and bold runs.
        pos = tag.after;
        // Nested <b> tags make one run, from the outermost start to its end. Runs are positions in
        // cell.text.
        int boldDepth = 0;
        int boldStart = 0;
        // A blank is held back until the next character or tag, so that several in a row add a
        // single space.
        bool blankPending = false;
        const auto addText = [&](QChar c) { cell.text += c; };
        while (true) {
            if (pos >= text.size())
                return -1;
            const QChar c = text[pos];
            if (c == QLatin1Char('<')) {
                switch (readTag(text, pos, tag)) {
                case TagResult::Incomplete: return -1;
                case TagResult::Malformed: return unsupported(QStringLiteral("malformed tag"));
                case TagResult::Complete: break;
                }
                if (tag.name == QLatin1String("b") && tag.attributes.empty()) {
                    // The held blank is written before the tag takes effect, which settles on
                    // which side of the run it falls: "a <b>b </b>c" gives "a b c" with the run 2
                    // to 4, the second blank inside it.
                    if (blankPending) {
                        addText(QLatin1Char(' '));
                        blankPending = false;
                    }
                    // The ++ in the condition counts nested start tags too. An end tag without a
                    // start is passed over, and a run without text is not recorded.
                    if (!tag.end && boldDepth++ == 0)
                        boldStart = int(cell.text.size());
                    else if (tag.end && boldDepth > 0 && --boldDepth == 0 && int(cell.text.size()) > boldStart)
                        cell.boldRuns.emplace_back(boldStart, int(cell.text.size()));
                    pos = tag.after;
                    continue;
                }
                // `tag` still holds the "</td>" after the break; the code below the loop takes the
                // next position from it.
                if (tag.name == QLatin1String("td") && tag.end)
                    break;
                return unsupported(QLatin1String("<") + (tag.end ? QLatin1String("/") : QLatin1String()) + tag.name
                                   + QLatin1String("> in a table cell"));
            }
            if (isBlank(c)) {
                // Blanks collapse into one; none at the start of the cell.
                blankPending = !cell.text.isEmpty();
                ++pos;
                continue;
            }
            if (blankPending) {
                addText(QLatin1Char(' '));
                blankPending = false;
            }
            if (c == QLatin1Char('&')) {
                // The character goes straight into the text, past the collapsing: two "&nbsp;"
                // stay two.
                pos = readReference(text, pos, cell.text);
                if (pos < 0)
                    return unsupported(QStringLiteral("character reference not known"));
                continue;
            }
            addText(c);
            ++pos;
        }
        // A blank before "</td>" is kept as one space; plainText trims it off.
        if (blankPending)
            addText(QLatin1Char(' '));
        if (boldDepth > 0 && int(cell.text.size()) > boldStart)
            cell.boldRuns.emplace_back(boldStart, int(cell.text.size()));
        row.cells.push_back(std::move(cell));
        pos = tag.after;
    }
}

// `index` must be one that parse has recorded. The result of parseRow needs no test: the row was
// read whole before its start was stored, and append only adds text behind it.
ReportIndex::Row ReportIndex::row(qsizetype index) const
{
    Row row;
    QString why;
    parseRow(m_text, m_rows.at(std::size_t(index)), row, why);
    return row;
}

void ReportIndex::parse()
{
    // The view points into m_text, so m_sink, called from inside this loop, must not call append
    // or clear.
    const QStringView text(m_text);
    while (isSupported()) {
        m_pos = skipBlanks(text, m_pos);
        if (m_pos >= text.size())
            return;
        if (text[m_pos] != QLatin1Char('<')) {
            fail(QStringLiteral("text outside the table"));
            return;
        }
        Tag tag;
        switch (readTag(text, m_pos, tag)) {
        case TagResult::Incomplete: return;
        case TagResult::Malformed: fail(QStringLiteral("malformed tag")); return;
        case TagResult::Complete: break;
        }
        const QString& name = tag.name;
        if (name == QLatin1String("tr") && !tag.end) {
            if (!m_inTable) {
                fail(QStringLiteral("a row outside a table"));
                return;
            }
            Row row;
            QString why;
            const qsizetype end = parseRow(text, m_pos, row, why);
            if (end == -1)
                return;
            if (end == -2) {
                fail(why);
                return;
            }
            // Row starts are stored in 32 bits; a greater position would be cut down to a wrong
            // one.
            if (m_pos > std::numeric_limits<std::uint32_t>::max()) {
                fail(QStringLiteral("document too long"));
                return;
            }
            // Stored before the sink runs, so that the sink can already call row with the index it
            // is given. The first row has index 0.
            m_rows.push_back(std::uint32_t(m_pos));
            m_pos = end;
            if (m_sink)
                m_sink(qsizetype(m_rows.size()) - 1, row);
            continue;
        }
        if (name == QLatin1String("style") && !tag.end) {
            const qsizetype close = text.indexOf(QLatin1String("</style"), tag.after, Qt::CaseInsensitive);
            if (close < 0)
                return;
            Tag closing;
            // The rules are added only once the closing tag is whole. Added sooner, a piece that
            // ends in "</style" would leave m_pos before the block, and the next append would add
            // them again.
            switch (readTag(text, close, closing)) {
            case TagResult::Incomplete: return;
            case TagResult::Malformed: fail(QStringLiteral("malformed tag")); return;
            case TagResult::Complete: break;
            }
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
        if (name == QLatin1String("body") && !tag.end) {
            if (!tag.onlyAttributes({"style"}) || (tag.attribute("style") && !m_sheet.setBodyStyle(*tag.attribute("style")))) {
                fail(m_sheet.isSupported() ? QStringLiteral("body attribute not drawn") : m_sheet.unsupported());
                return;
            }
        } else if (name == QLatin1String("table") && !tag.end) {
            // m_tableStarted stays true after "</table>", so a second table is refused even when
            // the first has ended.
            if (m_tableStarted) {
                fail(QStringLiteral("a second table"));
                return;
            }
            if (!tag.onlyAttributes({"id", "cellpadding", "cellspacing"})) {
                fail(QStringLiteral("table attribute not drawn"));
                return;
            }
            // A missing attribute leaves the value as it was: after clear, 2 for spacing and 1 for
            // padding.
            for (const auto& [attribute, target] : {std::pair{"cellpadding", &m_cellPadding}, std::pair{"cellspacing", &m_cellSpacing}}) {
                if (const QString* v = tag.attribute(attribute)) {
                    bool ok = false;
                    const int value = v->toInt(&ok);
                    if (!ok || value < 0 || value > 1000) {
                        fail(QStringLiteral("table attribute not drawn"));
                        return;
                    }
                    *target = value;
                }
            }
            m_inTable = m_tableStarted = true;
        } else if (name == QLatin1String("table") && tag.end) {
            m_inTable = false;
            m_tableEnded = true;
        } else if (name == QLatin1String("head") || name == QLatin1String("html") || (name == QLatin1String("body") && tag.end)
                   || (name == QLatin1String("meta") && !tag.end)) {
            // Structure only.
        } else {
            fail(QLatin1String("<") + (tag.end ? QLatin1String("/") : QLatin1String()) + name + QLatin1String("> not drawn"));
            return;
        }
        m_pos = tag.after;
    }
}
