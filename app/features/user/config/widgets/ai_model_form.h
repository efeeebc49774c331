#pragma once
// The settings' row for the student's own AI model: a heading and its help, the
// address, the model's name and the optional key (hidden as it is typed; a kept key is
// never shown, the field says it is kept), "Testar" and "Salvar" (a small spinner in
// their place while either runs), and the last result under them, green when the
// model answered, red when not. It shows the state its owner sets and reports taps.
//
//   Modelo próprio
//   Use um modelo que roda no seu computador (llama.cpp, Ollama, LM Studio) …
//   [http://127.0.0.1:8080/v1                 ]
//   [qwen2.5:7b-instruct                      ]
//   [Chave (opcional)                         ]
//   [Testar] [Salvar]
//   O modelo qwen2.5:7b-instruct respondeu.

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class ConfigSpinner;

struct AiModelFormState {
    QString url;
    QString model;
    bool keyKept = false;
    bool busy = false;
    QString result;     // empty: nothing to say
    bool resultOk = false;
    quint64 saves = 0;  // a new count clears the typed key: it is kept now
};

struct AiModelFormInput {
    QString url;
    QString model;
    QString key; // empty: the kept one, if any
};

class AiModelForm : public QWidget {
    Q_OBJECT
public:
    explicit AiModelForm(QWidget *parent = nullptr);

    std::function<void(const AiModelFormInput &)> onTest;
    std::function<void(const AiModelFormInput &)> onSave;

    // The fields take url and model only when the student has not edited them since.
    void setState(const AiModelFormState &state);
    [[nodiscard]] AiModelFormInput input() const;

    [[nodiscard]] QLineEdit *urlField() const { return m_url; }
    [[nodiscard]] QLineEdit *modelField() const { return m_model; }
    [[nodiscard]] QLineEdit *keyField() const { return m_key; }
    [[nodiscard]] QPushButton *testButton() const { return m_test; }
    [[nodiscard]] QPushButton *saveButton() const { return m_save; }
    [[nodiscard]] QLabel *resultLabel() const { return m_result; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *m_url;
    QLineEdit *m_model;
    QLineEdit *m_key;
    QPushButton *m_test;
    QPushButton *m_save;
    ConfigSpinner *m_spinner;
    QLabel *m_help;
    QLabel *m_result;
    QString m_shownUrl;
    QString m_shownModel;
    quint64 m_saves = 0;
};

} // namespace kelvra
