#include "FontTable.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
#include <optional>
#include <vector>

namespace {

enum Kind : std::size_t { kSans, kSerif, kMono, kKinds };

// The faces of each kind, best first: those that scripts/install-deps.sh
// installs (fonts-liberation, fonts-dejavu-core).
constexpr std::array<std::array<const char*, 2>, kKinds> kFaces{{
    {"Liberation Sans", "DejaVu Sans"},
    {"Liberation Serif", "DejaVu Serif"},
    {"Liberation Mono", "DejaVu Sans Mono"},
}};

// The names that documents and layouts use for faces of a kind other than
// sans-serif, in lower case; every other name is drawn as sans-serif. The
// sans-serif names are listed too, so that in a CSS list they decide before
// a later name of another kind.
struct NamedKind {
    const char* name;
    Kind kind;
};
constexpr NamedKind kNames[] = {
    {"courier", kMono},          {"courier new", kMono},      {"monospace", kMono},
    {"fixed", kMono},            {"lucida console", kMono},   {"consolas", kMono},
    {"nimbus mono ps", kMono},   {"freemono", kMono},         {"cousine", kMono},
    {"liberation mono", kMono},  {"dejavu sans mono", kMono}, {"noto mono", kMono},
    {"noto sans mono", kMono},
    {"times", kSerif},           {"times new roman", kSerif}, {"serif", kSerif},
    {"georgia", kSerif},         {"nimbus roman", kSerif},    {"freeserif", kSerif},
    {"tinos", kSerif},           {"liberation serif", kSerif}, {"dejavu serif", kSerif},
    {"noto serif", kSerif},
    {"arial", kSans},            {"helvetica", kSans},        {"ms sans serif", kSans},
    {"ms shell dlg", kSans},     {"ms shell dlg 2", kSans},   {"tahoma", kSans},
    {"verdana", kSans},          {"sans-serif", kSans},       {"sans serif", kSans},
    {"sans", kSans},             {"nimbus sans", kSans},      {"freesans", kSans},
    {"arimo", kSans},            {"liberation sans", kSans},  {"dejavu sans", kSans},
    {"noto sans", kSans},
};

// The installed faces of each kind, read once from the font database. A
// kind with none installed keeps its first name, for the platform to match
// as well as it can.
const std::array<QStringList, kKinds>& installedFaces()
{
    static const std::array<QStringList, kKinds> faces = [] {
        std::array<QStringList, kKinds> found;
        for (std::size_t kind = 0; kind < kKinds; ++kind) {
            for (const char* face : kFaces[kind]) {
                if (QFontDatabase::hasFamily(QString::fromLatin1(face)))
                    found[kind] << QString::fromLatin1(face);
            }
            if (found[kind].isEmpty())
                found[kind] << QString::fromLatin1(kFaces[kind].front());
        }
        return found;
    }();
    return faces;
}

// The kind of one family name as CSS or a layout writes it; none when the
// table does not know it.
std::optional<Kind> kindOf(QStringView name)
{
    name = name.trimmed();
    if (name.size() >= 2 && (name.front() == QLatin1Char('"') || name.front() == QLatin1Char('\''))
        && name.back() == name.front())
        name = name.mid(1, name.size() - 2).trimmed();
    for (const NamedKind& named : kNames) {
        if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.kind;
    }
    return std::nullopt;
}

// The families a character format names; empty when it names none.
QStringList namedFamilies(const QTextCharFormat& format)
{
    QStringList families = format.fontFamilies().toStringList();
    if (families.isEmpty() && format.hasProperty(QTextFormat::FontFamily))
        families << format.stringProperty(QTextFormat::FontFamily);
    families.removeAll(QString());
    return families;
}

} // namespace

QStringList FontTable::familiesFor(QStringView requested)
{
    for (const QStringView name : requested.split(QLatin1Char(','))) {
        if (const auto kind = kindOf(name))
            return installedFaces()[*kind];
    }
    return installedFaces()[kSans];
}

QStringList FontTable::familiesFor(const QStringList& requested)
{
    for (const QString& name : requested) {
        if (const auto kind = kindOf(name))
            return installedFaces()[*kind];
    }
    return installedFaces()[kSans];
}

QFont FontTable::pinned(QFont font)
{
    font.setFamilies(familiesFor(font.families()));
    return font;
}

void FontTable::pinFamilies(QTextDocument& document)
{
    document.setDefaultFont(pinned(document.defaultFont()));

    // The changes are gathered first: changing a format may join or split
    // the fragments being walked.
    struct Change {
        int position;
        int length; // 0: the block's own character format
        QStringList families;
    };
    std::vector<Change> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QStringList named = namedFamilies(block.charFormat()); !named.isEmpty())
            changes.push_back({block.position(), 0, familiesFor(named)});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QStringList named = namedFamilies(fragment.charFormat());
            if (named.isEmpty())
                continue;
            QStringList families = familiesFor(named);
            // Neighbours in a block with the same faces change together.
            Change* last = changes.empty() ? nullptr : &changes.back();
            if (last && last->length > 0 && last->position + last->length == fragment.position()
                && last->families == families)
                last->length += fragment.length();
            else
                changes.push_back({fragment.position(), fragment.length(), std::move(families)});
        }
    }

    const bool undoRedo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Change& change : changes) {
        QTextCharFormat format;
        format.setFontFamilies(change.families);
        cursor.setPosition(change.position);
        if (change.length == 0) {
            cursor.mergeBlockCharFormat(format);
            continue;
        }
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undoRedo);
}
