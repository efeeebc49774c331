#pragma once
// The building blocks of the shareable export cards (the focus card and the cycle story
// card): the dark backdrop with its two glows, the header (brand line, title with an
// optional handle, period badge, rule), a stat card, a section title and the footer. Each
// is an immutable value built once from its texts, drawn at fixed logical sizes (the cards
// do not scale with the window) in Poppins, and painting reads only what it holds.

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace kelvra {

namespace exportcard {
inline constexpr qreal kWidth = 400;
inline constexpr qreal kHeight = 400.0 * 16.0 / 9.0; // 711.11…
inline constexpr qreal kMargin = 24;
inline constexpr qreal kHeaderTop = 22;
inline constexpr QRgb kPurple = 0xFF9B59D0;
inline constexpr QRgb kGold = 0xFFECC855;
inline constexpr QRgb kTeal = 0xFF00C9A7;
} // namespace exportcard

// The gradient through 0xFF0A0A16, 0xFF100C1C and 0xFF0C1018 and the purple and gold glows.
void paintExportBackdrop(QPainter &p, const QRectF &card);

class ExportHeader {
public:
    ExportHeader(QString title, QString handle, char32_t periodIcon, QString periodLabel);

    [[nodiscard]] const QString &title() const { return m_title; }
    // Empty when there is no handle (then no handle line is drawn).
    [[nodiscard]] const QString &handle() const { return m_handle; }
    [[nodiscard]] const QString &periodLabel() const { return m_periodLabel; }
    [[nodiscard]] char32_t periodIcon() const { return m_periodIcon; }
    // From the top of the brand line to the bottom of the rule.
    [[nodiscard]] qreal height() const;
    void paint(QPainter &p, qreal left, qreal top, qreal width) const;

private:
    QString m_title;
    QString m_handle;
    char32_t m_periodIcon;
    QString m_periodLabel;
};

class ExportStatCard {
public:
    static constexpr qreal kHeight = 108;
    ExportStatCard(char32_t icon, QString label, QString value, QColor accent);

    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] const QString &value() const { return m_value; }
    [[nodiscard]] const QColor &accent() const { return m_accent; }
    // The value's pixel size after scaling it down to the width it is given.
    [[nodiscard]] qreal valuePixelSize(qreal width) const;
    void paint(QPainter &p, const QRectF &box) const;

private:
    char32_t m_icon;
    QString m_label;
    QString m_value;
    QColor m_accent;
};

// Cards side by side, equal widths, 10 apart.
void paintExportStatRow(QPainter &p, const QList<ExportStatCard> &cards, const QRectF &row);

class ExportSectionTitle {
public:
    static constexpr qreal kHeight = 18;
    explicit ExportSectionTitle(QString title) : m_title(std::move(title)) {}
    [[nodiscard]] const QString &title() const { return m_title; }
    void paint(QPainter &p, qreal left, qreal top, qreal width) const;

private:
    QString m_title;
};

class ExportFooter {
public:
    static constexpr qreal kHeight = 40;
    // The time shown is the clock's when the footer is built.
    ExportFooter();
    [[nodiscard]] const QString &stamp() const { return m_stamp; }
    void paint(QPainter &p, const QRectF &card) const;

private:
    QString m_stamp;
};

} // namespace kelvra
