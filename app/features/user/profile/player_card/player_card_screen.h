#pragma once
// The player card page: pushed full screen over the navigator, it loads the card's record
// and shows a dark page with a close button and a spinner, or the error with "Tentar
// novamente", and once the record is there becomes the image export page of the card
// (400 × 640 at ratio 3: a 1200 × 1920 PNG named "kelvra_carta_<date>_<time>"), whose preview
// flips in. The card is built once and does not refresh while shown.

#include "core/export/image_export_screen.h"
#include "features/user/profile/player_card/player_card_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class PlayerCardScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr char kUnknownError[] = "Erro desconhecido.";
    enum class View { loading, failed, ready };

    // Pushes the page on the navigator of context; completes when it closes.
    static QCoro::Task<> push(QWidget *context);

    explicit PlayerCardScreen(QWidget *parent = nullptr);
    explicit PlayerCardScreen(PlayerCardController::Sources sources, QWidget *parent = nullptr);

    [[nodiscard]] View view() const { return m_view; }
    [[nodiscard]] PlayerCardController *controller() const { return m_controller; }
    [[nodiscard]] ImageExportScreen *exportScreen() const { return m_export; }
    // The error text shown (empty unless failed).
    [[nodiscard]] QString errorText() const { return m_errorText; }

    // What the export page is given for a record; the actions stay the page's own.
    [[nodiscard]] static ImageExportOptions exportOptions(const PlayerCardData &data, const QString &webOrigin);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow();
    void setBody(QWidget *body);
    void close();

    PlayerCardController *m_controller = nullptr;
    View m_view = View::loading;
    QString m_errorText;
    QWidget *m_bar = nullptr;
    QPointer<QWidget> m_body;
    QPointer<ImageExportScreen> m_export;
};

} // namespace kelvra
