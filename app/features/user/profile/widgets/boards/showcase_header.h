#pragma once
// The header every showcase board opens with, and the "Só você vê" pill shown beside a
// section the owner hid from visitors.
//
//   EYEBROW (upper case, colour) [Só você vê]      ┐
//   Title (19 px, white)                 [trailing]┘ bottom-aligned
//
// OnlyYouBadge: a grey pill with the hidden glyph and "Só você vê"; its tooltip says who
// cannot see the section.

#include "core/widgets/profile_type.h"

#include <QWidget>

namespace kelvra {

class OnlyYouBadge : public QWidget {
    Q_OBJECT
public:
    static inline const QString kText = QStringLiteral("Só você vê");
    static inline const QString kTooltip = QStringLiteral("Escondido de quem visita o seu perfil");
    explicit OnlyYouBadge(QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

class ShowcaseHeader : public QWidget {
    Q_OBJECT
public:
    // Takes the trailing view when given.
    ShowcaseHeader(const QString &eyebrow, const QString &title, const QColor &color, bool onlyYou,
                   QWidget *trailing = nullptr, QWidget *parent = nullptr);

    [[nodiscard]] QString eyebrow() const { return m_eyebrow; }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] bool hasOnlyYouBadge() const { return m_onlyYou; }

private:
    QString m_eyebrow;
    QString m_title;
    bool m_onlyYou;
};

} // namespace kelvra
