/*
 * Hands out the functions through which a panel grades, picks images and reports an answer. They
 * lead to the application's services unless an override is set. The lookup checks that override
 * first; a scope object sets it and later puts back what was there, so scopes have to end in
 * reverse order of creation.
 */
#include "core/widgets/questions/discursive/discursive_answer_ports.h"

#include "core/services/image_picker_compress_service.h"
#include "core/services/questions/discursive_answer_service.h"
#include "core/services/questions/question_completion_service.h"
#include "platform/async/async.h"

namespace kelvra {

namespace {
std::optional<DiscursiveAnswerPorts> &replacedDiscursivePorts()
{
    static std::optional<DiscursiveAnswerPorts> ports;
    return ports;
}
} // namespace

DiscursiveAnswerPorts DiscursiveAnswerPorts::application()
{
    DiscursiveAnswerPorts p;
    p.analyze = [](QString id, std::optional<QString> answer, QList<PickedCompressedImage> images) {
        return DiscursiveAnswerService::instance().analyze(std::move(id), std::move(answer), std::move(images));
    };
    p.pickImages = [](int max) { return ImagePickerCompressService::instance().pickAndCompress(max); };
    p.answerCompleted = [](QPointer<QWidget> context) {
        fireAndForget(QuestionCompletionService::handleAnswerCompleted(std::move(context)), "discursive answer completed");
    };
    return p;
}

const DiscursiveAnswerPorts &DiscursiveAnswerPorts::current()
{
    static const DiscursiveAnswerPorts app = application();
    const auto &replaced = replacedDiscursivePorts();
    return replaced ? *replaced : app;
}

// The initializer saves the old override before the body overwrites it. An empty one is saved too,
// so ending the outermost scope brings the application's ports back.
ScopedDiscursiveAnswerPorts::ScopedDiscursiveAnswerPorts(DiscursiveAnswerPorts ports)
    : m_previous(replacedDiscursivePorts())
{
    replacedDiscursivePorts() = std::move(ports);
}

ScopedDiscursiveAnswerPorts::~ScopedDiscursiveAnswerPorts()
{
    replacedDiscursivePorts() = std::move(m_previous);
}

} // namespace kelvra
