/*
 * Parses a small subset of CSS and works out from it how table cells, rows and the page look.
 * Rules and the body's style attribute pass one validity check on the way in, and the first thing
 * refused is remembered as the reason the sheet is unsupported. Accepted declarations are kept as
 * text and parsed again when a look is asked for. Each query gathers the matching declarations
 * into one hash, where a later insert replaces an earlier one, and that is how the cascade is
 * decided. Load all style text before asking for looks, as nothing is cached and each answer
 * reflects the rules held at that moment.
 */
#include "ReportStyleSheet.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace {

std::optional<QColor> parseColor(QStringView value)
{
    const QColor color = QColor::fromString(value.trimmed());
    if (!color.isValid())
        return std::nullopt;
    return color;
}

// "2px solid #045FB4", in any order; only solid lines are drawn.
std::optional<ReportStyleSheet::Border> parseBorder(QStringView value)
{
    // Every part must be recognised, or the whole border is refused. A length is tried before a
    // colour, and if a kind is given twice the last one wins.
    ReportStyleSheet::Border border;
    bool solid = false;
    for (const QStringView part : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (part.compare(QLatin1String("solid"), Qt::CaseInsensitive) == 0) {
            solid = true;
        } else if (part.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
            // "none" ends the parse at once with a zero-width border. That is a valid value,
            // unlike nullopt, so it can override a border set by an earlier rule.
            return ReportStyleSheet::Border{};
        } else if (const auto width = ReportStyleSheet::parseLength(part)) {
            border.width = *width;
        } else if (const auto color = parseColor(part)) {
            border.color = *color;
        } else {
            return std::nullopt;
        }
    }
    // Without "solid" the value is refused, which also covers an empty one.
    if (!solid)
        return std::nullopt;
    if (!border.color.isValid())
        border.color = Qt::black;
    return border;
}

std::optional<bool> parseWeight(QStringView value)
{
    const QString v = value.trimmed().toString().toLower();
    if (v == QLatin1String("bold") || v == QLatin1String("bolder"))
        return true;
    if (v == QLatin1String("normal") || v == QLatin1String("lighter"))
        return false;
    bool ok = false;
    const int number = v.toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Numeric weights become a yes or no: "600" is bold, "500" is not.
    return number >= 600;
}

std::optional<Qt::Alignment> parseAlign(QStringView value)
{
    const QString v = value.trimmed().toString().toLower();
    if (v == QLatin1String("left") || v == QLatin1String("start"))
        return Qt::AlignLeft;
    if (v == QLatin1String("right") || v == QLatin1String("end"))
        return Qt::AlignRight;
    if (v == QLatin1String("center"))
        return Qt::AlignHCenter;
    return std::nullopt;
}

// The four sides of a padding or margin shorthand: top, right, bottom, left.
std::optional<std::array<int, 4>> parseSides(QStringView value)
{
    // One bad part refuses the whole shorthand, "auto" included, since parseLength knows only
    // lengths.
    std::vector<int> v;
    for (const QStringView part : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto length = ReportStyleSheet::parseLength(part);
        if (!length)
            return std::nullopt;
        v.push_back(*length);
    }
    // Sides left out are copied from the opposite side: "4px 8px" gives 4, 8, 4, 8, and "1px 2px
    // 3px" gives 1, 2, 3, 2. No parts, or more than four, is refused.
    switch (v.size()) {
    case 1: return std::array{v[0], v[0], v[0], v[0]};
    case 2: return std::array{v[0], v[1], v[0], v[1]};
    case 3: return std::array{v[0], v[1], v[2], v[1]};
    case 4: return std::array{v[0], v[1], v[2], v[3]};
    default: return std::nullopt;
    }
}

// The gate for every declaration: a property not listed here makes the sheet unsupported. To
// support a new one, accept it here and also read it in applyInherited or applyCell, otherwise it
// is accepted and has no effect.
bool isValidValue(const QString& name, QStringView value)
{
    const auto lengthOrAuto = [&] {
        return value.trimmed() == QLatin1String("auto") || ReportStyleSheet::parseLength(value).has_value();
    };
    if (name == QLatin1String("font-family"))
        return !value.trimmed().isEmpty();
    if (name == QLatin1String("font-size") || name == QLatin1String("width") || name == QLatin1String("height"))
        return lengthOrAuto();
    if (name == QLatin1String("line-height"))
        return value.trimmed() == QLatin1String("normal") || ReportStyleSheet::parseLength(value).has_value();
    if (name == QLatin1String("font-weight"))
        return parseWeight(value).has_value();
    if (name == QLatin1String("color") || name == QLatin1String("background-color"))
        return parseColor(value).has_value();
    if (name == QLatin1String("text-align"))
        return parseAlign(value).has_value();
    if (name == QLatin1String("white-space")) {
        const QString v = value.trimmed().toString().toLower();
        return v == QLatin1String("nowrap") || v == QLatin1String("normal");
    }
    if (name == QLatin1String("border-top") || name == QLatin1String("border-bottom"))
        return parseBorder(value).has_value();
    if (name == QLatin1String("padding") || name == QLatin1String("margin"))
        return parseSides(value).has_value();
    for (const char* side : {"padding-left", "padding-right", "padding-top", "padding-bottom", "margin-left",
                             "margin-right", "margin-top", "margin-bottom"}) {
        if (name == QLatin1String(side))
            return ReportStyleSheet::parseLength(value).has_value();
    }
    return false;
}

} // namespace

// Negative lengths, other units and bare numbers except "0" are refused. The upper limit keeps the
// conversion to int in range.
std::optional<int> ReportStyleSheet::parseLength(QStringView value)
{
    value = value.trimmed();
    bool ok = false;
    if (value.endsWith(QLatin1String("px"), Qt::CaseInsensitive)) {
        const double px = value.chopped(2).toDouble(&ok);
        // Adding 0.5 before truncating rounds to the nearest pixel: "2.6px" becomes 3.
        if (ok && px >= 0 && px < 10000)
            return int(px + 0.5);
    } else if (value.endsWith(QLatin1String("pt"), Qt::CaseInsensitive)) {
        const double pt = value.chopped(2).toDouble(&ok);
        // A point is 1/72 inch, so 9pt gives 9 * 96 / 72 = 12 pixels and 10pt gives 13.33, rounded
        // to 13.
        if (ok && pt >= 0 && pt < 10000)
            return int(pt * 96 / 72 + 0.5);
    } else if (value == QLatin1String("0")) {
        return 0;
    }
    return std::nullopt;
}

bool ReportStyleSheet::fail(const QString& why)
{
    // Only the first reason is kept. The constant false lets callers report and leave in one
    // return statement.
    if (m_unsupported.isEmpty())
        m_unsupported = why;
    return false;
}

// Stops at the first declaration it refuses; those before it stay in `into`.
bool ReportStyleSheet::parseDeclarations(QStringView text, Declarations& into)
{
    for (const QStringView declaration : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Blank pieces are normal, such as the white space after the last semicolon.
        if (declaration.trimmed().isEmpty())
            continue;
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return fail(QStringLiteral("style declaration without a value: ") + declaration.trimmed().toString());
        const QString name = declaration.left(colon).trimmed().toString().toLower();
        const QStringView value = declaration.mid(colon + 1).trimmed();
        if (!isValidValue(name, value))
            return fail(QStringLiteral("style property not drawn: ") + name + QLatin1String(": ") + value.toString());
        // Shorthands are stored as their sides, so that a later side wins.
        if (name == QLatin1String("padding") || name == QLatin1String("margin")) {
            // The dereference relies on isValidValue having parsed this same value successfully
            // just above. "padding: 2px 4px" is stored as padding-top 2px, padding-right 4px,
            // padding-bottom 2px and padding-left 4px, in the order parseSides returns them.
            const auto sides = *parseSides(value);
            const std::array<const char*, 4> names{"-top", "-right", "-bottom", "-left"};
            for (std::size_t i = 0; i < 4; ++i)
                into.insert(name + QLatin1String(names[i]), QString::number(sides[i]) + QLatin1String("px"));
            continue;
        }
        // Insert replaces an existing entry, so the last declaration of a property wins within a
        // block.
        into.insert(name, value.toString());
    }
    return true;
}

// Rules are appended to those from earlier calls. On failure the rules read before the bad one
// stay in m_rules, so callers must go by the result or isSupported().
bool ReportStyleSheet::addRules(QStringView css)
{
    // Comments go first: they may hold anything.
    QString text = css.toString();
    for (qsizetype start = text.indexOf(QLatin1String("/*")); start >= 0; start = text.indexOf(QLatin1String("/*"), start)) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), start + 2);
        if (end < 0)
            return fail(QStringLiteral("unterminated comment in the style block"));
        text.remove(start, end + 2 - start);
    }
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), pos);
        // With no further brace, the remainder may only be white space; this is the one successful
        // way out of the loop.
        if (open < 0) {
            if (!QStringView(text).mid(pos).trimmed().isEmpty())
                return fail(QStringLiteral("style text outside a rule"));
            return true;
        }
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            return fail(QStringLiteral("unterminated style rule"));
        // The block is parsed once and then copied into one rule per selector, so "td, .x { ... }"
        // makes two independent rules.
        Declarations declarations;
        if (!parseDeclarations(QStringView(text).mid(open + 1, close - open - 1), declarations))
            return false;
        // Empty pieces are kept on purpose: a missing selector, as in "td, { ... }", reaches the
        // last branch and is refused.
        for (const QStringView selector : QStringView(text).mid(pos, open - pos).split(QLatin1Char(','))) {
            const QString s = selector.trimmed().toString();
            Rule rule;
            // Only a lone class or a lone element name passes. The character tests turn down
            // combined forms such as "td.x", ".a .b" or "td:hover", so collect needs no real
            // selector matching.
            if (s.startsWith(QLatin1Char('.')) && s.size() > 1 && !s.mid(1).contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")))) {
                rule.cls = s.mid(1);
            } else if (!s.isEmpty() && !s.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")))) {
                rule.element = s.toLower();
                if (rule.element != QLatin1String("body") && rule.element != QLatin1String("table")
                    && rule.element != QLatin1String("tr") && rule.element != QLatin1String("td"))
                    return fail(QStringLiteral("style rule for an element not drawn: ") + s);
            } else {
                return fail(QStringLiteral("style selector not drawn: ") + s);
            }
            rule.declarations = declarations;
            m_rules.push_back(std::move(rule));
        }
        pos = close + 1;
    }
}

// Replaces any earlier body style, but leaves a recorded unsupported reason in place. Being kept
// apart from m_rules, it may be set before or after the rules are added.
bool ReportStyleSheet::setBodyStyle(QStringView declarations)
{
    m_body.clear();
    return parseDeclarations(declarations, m_body);
}

// The two passes make a class rule beat an element rule even when the element rule comes later in
// the sheet. The hash keeps no order, so precedence has to be settled here, by insertion.
void ReportStyleSheet::collect(const QString& element, const QString& cls, Declarations& into) const
{
    for (const Rule& rule : m_rules) {
        if (!rule.element.isEmpty() && rule.element == element)
            into.insert(rule.declarations);
    }
    if (cls.isEmpty())
        return;
    for (const Rule& rule : m_rules) {
        if (rule.element.isEmpty() && rule.cls == cls)
            into.insert(rule.declarations);
    }
}

ReportStyleSheet::Declarations ReportStyleSheet::bodyDeclarations() const
{
    Declarations body;
    collect(QStringLiteral("body"), {}, body);
    // Inserted last, so the style attribute overrides body rules from the style block.
    body.insert(m_body);
    return body;
}

// Gives nullopt both for a missing property and for one without a pixel value, such as "auto";
// callers then keep their default.
std::optional<int> ReportStyleSheet::pixels(const Declarations& d, const char* name)
{
    const auto it = d.constFind(QLatin1String(name));
    if (it == d.constEnd())
        return std::nullopt;
    return parseLength(*it);
}

int ReportStyleSheet::bodyMarginTop() const { return pixels(bodyDeclarations(), "margin-top").value_or(0); }
int ReportStyleSheet::bodyMarginLeft() const { return pixels(bodyDeclarations(), "margin-left").value_or(0); }

// The hash is walked in no particular order, which is harmless because each property sets a
// different field. Properties not named here are skipped, so a row's or the body's padding never
// reaches a cell through this path.
void ReportStyleSheet::applyInherited(const Declarations& from, CellLook& look)
{
    for (auto it = from.constBegin(); it != from.constEnd(); ++it) {
        const QString& name = it.key();
        const QString& value = it.value();
        if (name == QLatin1String("font-family")) {
            look.fontFamily = value.trimmed();
        } else if (name == QLatin1String("font-size")) {
            // "auto" is accepted on input but is not a length, so the inherited size stays.
            look.fontPixelSize = parseLength(value).value_or(look.fontPixelSize);
        } else if (name == QLatin1String("font-weight")) {
            look.bold = parseWeight(value).value_or(look.bold);
        } else if (name == QLatin1String("line-height")) {
            // "normal" is not a length and becomes 0, which resets an inherited line height.
            look.lineHeight = parseLength(value).value_or(0);
        } else if (name == QLatin1String("color")) {
            look.color = parseColor(value).value_or(look.color);
        } else if (name == QLatin1String("text-align")) {
            look.align = parseAlign(value).value_or(look.align);
        } else if (name == QLatin1String("white-space")) {
            look.nowrap = value.trimmed().compare(QLatin1String("nowrap"), Qt::CaseInsensitive) == 0;
        }
    }
}

// Adds what does not inherit: padding, height, background and borders. Call it only with the
// cell's own declarations, or a parent's box would be repeated on each cell.
void ReportStyleSheet::applyCell(const Declarations& from, CellLook& look)
{
    applyInherited(from, look);
    if (const auto v = pixels(from, "padding-left")) look.paddingLeft = *v;
    if (const auto v = pixels(from, "padding-right")) look.paddingRight = *v;
    if (const auto v = pixels(from, "padding-top")) look.paddingTop = *v;
    if (const auto v = pixels(from, "padding-bottom")) look.paddingBottom = *v;
    if (const auto v = pixels(from, "height")) look.minHeight = *v;
    if (const auto it = from.constFind(QStringLiteral("background-color")); it != from.constEnd())
        look.background = parseColor(*it).value_or(QColor());
    if (const auto it = from.constFind(QStringLiteral("border-top")); it != from.constEnd())
        look.borderTop = parseBorder(*it).value_or(Border{});
    if (const auto it = from.constFind(QStringLiteral("border-bottom")); it != from.constEnd())
        look.borderBottom = parseBorder(*it).value_or(Border{});
}

// The order of the steps is the cascade, each one overwriting the last. If the row says right, the
// align attribute says center and the cell's class says left, the cell ends up left.
ReportStyleSheet::CellLook ReportStyleSheet::cellLook(const QString& rowClass, const QString& cellClass,
                                                       const QString& alignAttribute, int cellPadding) const
{
    CellLook look;
    // The table's cellpadding is only a starting value; padding from the cell's rules replaces it
    // side by side.
    look.paddingLeft = look.paddingRight = look.paddingTop = look.paddingBottom = cellPadding;
    // Inherited down the tree: body, table, row.
    applyInherited(bodyDeclarations(), look);
    Declarations table;
    collect(QStringLiteral("table"), {}, table);
    applyInherited(table, look);
    Declarations row;
    // A class rule carries no element, so the same rule applies to a row and to a cell that share
    // the class name.
    collect(QStringLiteral("tr"), rowClass, row);
    applyInherited(row, look);
    // The align attribute is a hint that the cell's own rules override.
    if (const auto align = parseAlign(alignAttribute))
        look.align = *align;
    Declarations cell;
    collect(QStringLiteral("td"), cellClass, cell);
    applyCell(cell, look);
    return look;
}

// Kept out of cellLook, whose background comes from the cell's own rules alone; a caller has to
// combine the two.
QColor ReportStyleSheet::rowBackground(const QString& rowClass) const
{
    Declarations row;
    collect(QStringLiteral("tr"), rowClass, row);
    const auto it = row.constFind(QStringLiteral("background-color"));
    return it == row.constEnd() ? QColor() : parseColor(*it).value_or(QColor());
}

QColor ReportStyleSheet::pageBackground() const
{
    const Declarations body = bodyDeclarations();
    const auto it = body.constFind(QStringLiteral("background-color"));
    return it == body.constEnd() ? QColor() : parseColor(*it).value_or(QColor());
}
