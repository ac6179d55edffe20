#pragma once

#include <QList>
#include <QString>

// Records every pop-up and answers questions from a script instead of showing modal boxes; when it
// is destroyed, a pop-up fails the running test again (DialogScript::installPopUpGuard).
class PopUpRecorder
{
public:
    struct Message
    {
        QString title;
        QString text;
        int level;
    };

    PopUpRecorder();
    ~PopUpRecorder();

    // Answers given to the next questions in turn; with none left, the default index.
    QList<int> answers;
    QList<Message> messages;
    QList<QString> questions;

    bool contains(const QString &text) const;
};
