#pragma once

#include <QList>
#include <QSet>

class Plan_Component;

// A plan item that can show a change while a grip is dragged, then apply or cancel it. The items
// that preview together form one group (one for the whole program): the grip's owner first, then
// depth first every item that an active member propagates to, each once. The group is updated,
// applied or cancelled as a whole, in that order.
class Plan_ObjectInterface_HasPreview
{
public:
    // The items that must preview together with this one; none by default.
    virtual QList<Plan_Component *> listOfComponentsToPropogatePreviewTo();
    // Redraws the preview from the current grip position; nothing by default.
    virtual void updatePreview();
    // Turns the previewed change into edits; nothing by default.
    virtual void applyPreview();

    bool previewIsActive() const;
    void activatePreview();

    // Starts a group whose first member is the item.
    static void activateAllPreviews(Plan_ObjectInterface_HasPreview *item);
    static void updateAllPreviews();
    // Each member leaves preview mode, loses its ghost and applies its change; the refresh after
    // the edits redraws them.
    static void applyAllPreviews();
    // Each member leaves preview mode, loses its ghost and is redrawn from its unchanged data.
    static void cancelAllPreviews();
    static QList<Plan_Component *> listOfActivePreviews();
    // Forgets the group without touching its members (tests start from a known state).
    static void reset();

protected:
    Plan_ObjectInterface_HasPreview() = default;
    ~Plan_ObjectInterface_HasPreview() = default;
    // An item deleted while it previews leaves the group, so that no later update, apply or cancel
    // reaches it. Called by the item's own destructor, while it is still a Plan_Component.
    void leavePreviewGroup(const Plan_Component *self);

private:
    // Empties the group: each member leaves preview mode, loses its ghost and applies its change or
    // is redrawn from its data.
    static void endAllPreviews(bool apply);

    bool m_PreviewActive = false;

    static QList<Plan_Component *> m_ListOfActivePreviews;
    // The same members, so that a large group is still built in linear time.
    static QSet<const Plan_Component *> m_SetOfActivePreviews;
};
