#pragma once
// The pre-notice of a maintenance window, as plain views over its texts: the body (scope
// line, the time box, the window's Markdown at 14) shown in the dialog, and the sheet that
// holds the same body under an icon and headline row with a full-width "Entendi".

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class AnnouncementMarkdownBody;
class CustomDialogButton;

struct MaintenanceNoticeContent {
    QString headline;  // "Manutenção amanhã às 14h"
    QString scope;     // the scope line
    QString range;     // "hoje, 14:00 → 16:00"
    QString when;      // "daqui a 3 horas"
    std::optional<QString> bodyMd;
};

class MaintenanceNoticeBody : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kMaintenanceGlyph = 0xE3B4; // construction
    static constexpr qreal kMarkdownSize = 14;

    explicit MaintenanceNoticeBody(const MaintenanceNoticeContent &content, QWidget *parent = nullptr);
    [[nodiscard]] AnnouncementMarkdownBody *markdown() const { return m_markdown; }
    [[nodiscard]] QString text() const;

private:
    AnnouncementMarkdownBody *m_markdown = nullptr;
    QString m_text;
};

class MaintenanceNoticeSheet : public QWidget {
    Q_OBJECT
public:
    MaintenanceNoticeSheet(const MaintenanceNoticeContent &content, std::function<void()> onClose,
                           QWidget *parent = nullptr);
    [[nodiscard]] CustomDialogButton *closeButton() const { return m_close; }
    [[nodiscard]] MaintenanceNoticeBody *body() const { return m_body; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MaintenanceNoticeBody *m_body;
    CustomDialogButton *m_close;
};

} // namespace kelvra
