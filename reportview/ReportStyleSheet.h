#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// The class rules of a report: what its <style> block and the body's style
// attribute say, in the small part of CSS that the report view draws. Like
// the rich-text view, it takes cells' widths from their content alone (a
// `width` is read and has no effect), and margins only from the body. A rule
// or property outside that part makes the sheet unsupported, so that the
// document is shown by a full HTML view instead of being shown wrongly.
class ReportStyleSheet {
public:
    // One side's border: a width in pixels and a colour.
    struct Border {
        int width = 0;
        QColor color;
    };

    // What one table cell looks like, after the cascade.
    struct CellLook {
        QString fontFamily;       // as written, may be a list; empty: the view's own font
        int fontPixelSize = 0;    // 0: the view's own size
        bool bold = false;
        QColor color;             // invalid: the view's text colour
        QColor background;        // invalid: none (the row's, or the page's)
        Qt::Alignment align = Qt::AlignLeft;
        int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
        int minHeight = 0;        // cell height asked for by `height`
        int lineHeight = 0;       // 0: the font's own
        Border borderTop, borderBottom;
        bool nowrap = false;
    };

    // Reads rules from the text of a <style> element; may be called once
    // per style element. False (and unsupported() set) on anything it does
    // not draw.
    bool addRules(QStringView css);
    // Reads the body element's style attribute.
    bool setBodyStyle(QStringView declarations);

    bool isSupported() const { return m_unsupported.isEmpty(); }
    const QString& unsupported() const { return m_unsupported; }

    // The look of a cell of class `cellClass` (may be empty) with the align
    // attribute `alignAttribute` in a row of class `rowClass`, in a table
    // whose cellpadding attribute is `cellPadding`.
    CellLook cellLook(const QString& rowClass, const QString& cellClass, const QString& alignAttribute,
                      int cellPadding = 0) const;
    // The background of a row of class `rowClass`; invalid when none.
    QColor rowBackground(const QString& rowClass) const;
    QColor pageBackground() const;
    // The body's top and left margins; none unless the document sets them.
    int bodyMarginTop() const;
    int bodyMarginLeft() const;

    // A length in pixels: "12px", "0" or "9pt" (at 96 dots per inch).
    static std::optional<int> parseLength(QStringView value);

private:
    using Declarations = QHash<QString, QString>;
    struct Rule {
        QString element; // lower case, or empty for a class rule
        QString cls;
        Declarations declarations;
    };

    bool fail(const QString& why);
    bool parseDeclarations(QStringView text, Declarations& into);
    // Applies the declarations of every rule that matches, elements first,
    // then classes, each in the order of the sheet.
    void collect(const QString& element, const QString& cls, Declarations& into) const;
    Declarations bodyDeclarations() const;
    static std::optional<int> pixels(const Declarations& d, const char* name);
    static void applyInherited(const Declarations& from, CellLook& look);
    static void applyCell(const Declarations& from, CellLook& look);

    std::vector<Rule> m_rules;
    Declarations m_body;
    QString m_unsupported;
};
