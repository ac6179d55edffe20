/*
 * Decides which component references may pass between a scenario and the stream, and moves catalog
 * references through Reference. The templates of the header test a component before it is written
 * and after it is read, both against s_Scenario, which therefore has to be set for the test to
 * have effect. Catalogs get no scenario test here. The label check is a separate pass over a
 * scenario's components and needs the pointers on both sides to be filled in already.
 */
#include "SaveLoad/ComponentReference.h"

#include "Data/Catalog/Data_Catalog.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "SaveLoad/SaveLoadState.h"

bool SaveLoadManager::ComponentReference::inScenario(const Data_Component *component)
{
    CALL_TRACE_GUARD();
    // Null passes because whether a reference may be null is for the strict or lenient call to
    // settle. With no scenario in progress there is nothing to compare with, so everything passes.
    if (!component || !s_Scenario)
        return true;
    // Writing a project of one scenario, the declarations hold that scenario's components and the
    // project's images alone, so a declared component of another kind is one of the scenario's. The
    // record is the one the reference's own check looks up next, which the list keeps at hand: one
    // look-up in place of two over every component of the project.
    if (isWriting() && s_Project) {
        const QList<Data_Scenario *> &scenarios = s_Project->scenarioManager()->m_ListScenarios;
        if (scenarios.size() == 1 && scenarios.at(0) == s_Scenario) {
            // The table is searched by address, the same number that serves as the object's ID in
            // the written file.
            const PointerRecordList::Record *record =
                s_PointerRecordList.find(quint64(reinterpret_cast<quintptr>(component)));
            // A miss here is no refusal. An image, which may belong to the project alone, or an
            // undeclared component goes on to the full search below.
            if (record && record->object == component && record->kind == ObjectKind::Component &&
                record->componentType != ComponentType::Image)
                return true;
        }
    }
    return s_Scenario->containsComponent(component);
}

bool SaveLoadManager::ComponentReference::checkInScenario(const Data_Component *component,
                                                          const char *missingText)
{
    CALL_TRACE_GUARD();
    if (inScenario(component))
        return true;
    // The suffix sets this failure apart in the log from others reported with the same
    // missingText.
    qDebug().noquote() << QLatin1String(missingText) << QStringLiteral("(not in its scenario)");
    return false;
}

bool SaveLoadManager::ComponentReference::catalogStrictOrNull(unsigned line, const char *name,
                                                              Data_Catalog **member, ReferenceAccept accept,
                                                              const char *missingText, const char *readName)
{
    CALL_TRACE_GUARD();
    // Writing uses name and leaves *member alone; readName matters only when reading.
    if (isWriting())
        return Reference::addStrictOrNull(line, name, *member, accept, missingText);
    // Read into a local first, so a refused reference leaves *member as it was. The cast relies on
    // accept admitting catalog kinds only.
    void *object = nullptr;
    if (!Reference::takeStrictOrNull(line, readName, accept, missingText, &object))
        return false;
    *member = static_cast<Data_Catalog *>(object);
    return true;
}

void SaveLoadManager::ComponentReference::catalogLenient(unsigned line, const char *name,
                                                         Data_Catalog **member, ReferenceAccept accept,
                                                         const char *readName)
{
    CALL_TRACE_GUARD();
    if (isWriting()) {
        Reference::addLenient(line, name, *member, accept);
        return;
    }
    // Starts as null and is assigned whatever the outcome, so unlike the strict form an old value
    // of *member never survives a read.
    void *object = nullptr;
    Reference::takeLenient(line, readName, accept, &object);
    *member = static_cast<Data_Catalog *>(object);
}

bool SaveLoadManager::ComponentReference::labelsNameTheirOwners(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    // Whether a label is required is the kinds' sections' matter; here each names the other back.
    for (Data_Component *component : scenario->listComponents()) {
        // Stays true for components that are neither an owner nor a label, such as images.
        bool matches = true;
        if (component->isNode()) {
            const Data_Component_Node *node = component->toNode();
            matches = !node->m_NodeLabel || node->m_NodeLabel->m_NodeComponent == node;
        } else if (component->isNodeLabel()) {
            const Data_Component_NodeLabel *label = component->toNodeLabel();
            // Both sides need their own test. If label L names node A while A has no label, A
            // passes its test on the null pointer and only this one finds the mismatch.
            matches = !label->m_NodeComponent || label->m_NodeComponent->m_NodeLabel == label;
        } else if (component->isConduit()) {
            const Data_Component_Conduit *conduit = component->toConduit();
            matches = !conduit->m_ConduitLabel || conduit->m_ConduitLabel->m_ConduitComponent == conduit;
        } else if (component->isConduitLabel()) {
            const Data_Component_ConduitLabel *label = component->toConduitLabel();
            matches = !label->m_ConduitComponent || label->m_ConduitComponent->m_ConduitLabel == label;
        }
        // The first mismatch ends the pass, so the log names one component even when several are
        // wrong.
        if (!matches) {
            qDebug().noquote() << QStringLiteral(
                                      "ERROR: A label and the component it labels do not name each other:")
                               << component->name();
            return false;
        }
    }
    return true;
}
