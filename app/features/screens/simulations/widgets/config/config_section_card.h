#pragma once
// The frame of every section of the configuration form: a header with the section's
// icon on a small tinted box (purple without an accent) and its title in grey, a
// divider, then the content. Margins scale with the window.
//
//   ╭──────────────────────────────╮
//   │ [⏱] DURAÇÃO                  │
//   │──────────────────────────────│
//   │ content                      │
//   ╰──────────────────────────────╯

#include <QColor>
#include <QWidget>
#include <optional>

class QLabel;

namespace kelvra {

class ConfigSectionCard : public QWidget {
    Q_OBJECT
public:
    ConfigSectionCard(const QString &title, char32_t icon, std::optional<QColor> accent, QWidget *content,
                      QWidget *parent = nullptr);

    [[nodiscard]] QColor accent() const { return m_accent; }
    // The cards that follow a choice (the mode's, the room colour's) change their look.
    void setLook(char32_t icon, std::optional<QColor> accent);
    [[nodiscard]] QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_accent;
    char32_t m_icon;
    QWidget *m_iconBox = nullptr;
    QWidget *m_divider = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace kelvra
