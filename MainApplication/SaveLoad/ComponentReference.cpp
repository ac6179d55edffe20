#include "SaveLoad/ComponentReference.h"

#include "Data/Catalog/Data_Catalog.h"
#include "Data/Data_Scenario.h"
#include "SaveLoad/SaveLoadState.h"

bool SaveLoadManager::ComponentReference::inScenario(const Data_Component *component)
{
    CALL_TRACE_GUARD();
    return !component || !s_Scenario || s_Scenario->containsComponent(component);
}

bool SaveLoadManager::ComponentReference::checkInScenario(const Data_Component *component,
                                                          const char *missingText)
{
    CALL_TRACE_GUARD();
    if (inScenario(component))
        return true;
    qDebug().noquote() << QLatin1String(missingText) << QStringLiteral("(not in its scenario)");
    return false;
}

bool SaveLoadManager::ComponentReference::catalogStrict(unsigned line, const char *name,
                                                        Data_Catalog **member, ReferenceAccept accept,
                                                        const char *missingText, const char *readName)
{
    CALL_TRACE_GUARD();
    if (isWriting())
        return Reference::addStrict(line, name, *member, accept, missingText);
    void *object = nullptr;
    if (!Reference::takeStrict(line, readName, accept, missingText, &object))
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
    void *object = nullptr;
    Reference::takeLenient(line, readName, accept, &object);
    *member = static_cast<Data_Catalog *>(object);
}
