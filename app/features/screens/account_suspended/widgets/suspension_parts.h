#pragma once
// The building blocks of the suspended-account page, plain views over the case's records
// and intents: the badge, the headline, the countdown box, the card frame with its bullet
// lists, the wrapping text link, and the footer with sign-out and the terms of use. The
// screen's filled buttons take suspensionPrimaryButton (gold, dark text, semi-bold).

#include "core/services/account_status.h"
#include "core/widgets/tap_target.h"
#include "core/widgets/maintenance_screen_parts.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tokens.h"

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace kelvra {


namespace ui {
class TextBlockView;
}

// The suspension red of the page (badge, reason card, desktop divider).
inline constexpr ui::Rgba kSuspensionRed{0xFFE57373};

// The style of the page's filled buttons.
inline constexpr MaintenanceButton::Look suspensionPrimaryButton = MaintenanceButton::Look::gold;

// A round red-tinted disc with the suspension mark.
class SuspensionBadge : public QWidget {
public:
    explicit SuspensionBadge(int size, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Title, subtitle and case line of a case.
class SuspensionHeadline : public QWidget {
    Q_OBJECT
public:
    SuspensionHeadline(const AccountSuspension &suspension, Qt::Alignment alignment, qreal titleSize,
                       QWidget *parent = nullptr);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString caseLine() const;

private:
    ui::TextBlockView *m_title;
    ui::TextBlockView *m_subtitle;
    ui::TextBlockView *m_caseLine;
};

// "volta em", the time left in gold figures (larger when large) and the end's clock line.
class SuspensionCountdown : public MaintenanceCountdownCard {
    Q_OBJECT
public:
    static constexpr int kLargeMaxWidth = 360;
    explicit SuspensionCountdown(bool large, QWidget *parent = nullptr);
    void setRemaining(const AccountSuspension &suspension, std::chrono::milliseconds remaining);
};

// A rounded dark card: a header row (icon in the accent, bold white title) over a body.
class SuspensionCard : public QWidget {
    Q_OBJECT
public:
    SuspensionCard(char32_t icon, const QString &title, const QColor &accent, QWidget *parent = nullptr);
    [[nodiscard]] QString title() const { return m_title; }
    // The column under the header, for the card's body.
    [[nodiscard]] QVBoxLayout *body() const { return m_body; }
    // Adds a paragraph in colour and returns it.
    ui::TextBlockView *addText(const QString &text, const QColor &colour);
    // The texts of the card's paragraphs and links, in order (what a reader is told).
    [[nodiscard]] QStringList texts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QVBoxLayout *m_body;
};

// One row per text, each behind the list's icon in the list's colour.
class SuspensionBullets : public QWidget {
public:
    SuspensionBullets(const QStringList &texts, char32_t icon, const QColor &colour, QWidget *parent = nullptr);
};

// A link that wraps: an optional leading icon and a text in a colour; tapping runs onTap.
class SuspensionLink : public TapTarget {
    Q_OBJECT
public:
    SuspensionLink(const QString &text, char32_t icon, const QColor &colour, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const { return m_text.text(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable ui::TextBlock m_text;
    char32_t m_icon;
    QColor m_colour;
};

// "Sair da conta" (disabled and spinning while signing out) · "Termos de Uso".
class SuspensionFooterLinks : public QWidget {
    Q_OBJECT
public:
    SuspensionFooterLinks(std::function<void()> onSignOut, bool centred, QWidget *parent = nullptr);
    void setSigningOut(bool signingOut);
    [[nodiscard]] MaintenanceButton *signOutButton() const { return m_signOut; }
    [[nodiscard]] MaintenanceButton *termsButton() const { return m_terms; }

private:
    MaintenanceButton *m_signOut;
    MaintenanceButton *m_terms;
};

} // namespace kelvra
