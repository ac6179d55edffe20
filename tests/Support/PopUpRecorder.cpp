/*
 * Records pop-ups and answers questions while it lives; its handlers point to the object, so the
 * destructor must put the failing guard back.
 */
#include "PopUpRecorder.h"

#include "DialogScript.h"

#include "PopUpMessageManager.h"

PopUpRecorder::PopUpRecorder()
{
    PopUpMessageManager::Handler handler;
    handler.popup = [this](const QString &title, const QString &text, int level) {
        messages.append({title, text, level});
    };
    handler.question = [this](const QString &, const QString &text, const QList<QString> &, int defaultIndex,
                              int) {
        questions.append(text);
        // With no answer queued, the question's default is taken and the test does not fail.
        return answers.isEmpty() ? defaultIndex : answers.takeFirst();
    };
    PopUpMessageManager::setHandler(handler);
}

PopUpRecorder::~PopUpRecorder()
{
    DialogScript::installPopUpGuard();
}

bool PopUpRecorder::contains(const QString &text) const
{
    for (const Message &message : messages)
        if (message.text == text)
            return true;
    return false;
}
