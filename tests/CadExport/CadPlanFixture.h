/*
 * Holds the global plan options, the item factories and the console settings in a known state
 * while one export test runs. The options are statics that outlive the object, so their former
 * values are kept in members and put back by the destructor. The constructor body also builds the
 * manhole catalog and points the configuration at the temporary folder; after that the helpers add
 * nodes and labels to the network, and a test reads the exported drawing back as bytes.
 */
#pragma once

#include "CadExport/DxfReader.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_ProjectOptions.h"
#include "Exports/Export_CAD.h"
#include "FileLocationManager.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/PlanFixture.h"
#include "Support/DialogScript.h"

#include <QFile>

// An open project on a real plan with the program's own node, conduit and label items (conduits
// drawn as their centre lines, labels shown), every dialog scripted, and the drawing console's root folder
// pointed at a folder of the test's own.
class CadPlanFixture : public PlanFixture
{
public:
    CadPlanFixture()
    {
        PlanManager::setPlanComponentFactory(ComponentType::Node,
                                             [](ComponentID id) { return new Plan_Component_Node(id); });
        PlanManager::setPlanComponentFactory(ComponentType::Conduit,
                                             [](ComponentID id) { return new Plan_Component_Conduit(id); });
        PlanManager::setPlanComponentFactory(ComponentType::NodeLabel,
                                             [](ComponentID id) { return new Plan_Component_NodeLabel(id); });
        PlanManager::setPlanComponentFactory(
            ComponentType::ConduitLabel, [](ComponentID id) { return new Plan_Component_ConduitLabel(id); });
        Data_ProjectOptions::s_Plan_ShowLabels = true;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = 0;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = 0;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = 0;
        Data_ProjectOptions::s_ProjectUnits_System = UnitSystems::Metric;
        manholes = network->circularManhole(1.2, 0.1);
        // The catalog pointer goes into this entry, so the manholes have to be created first;
        // before that the member is null.
        project->catalogManager()->m_ListCustomNodeTypes.append(
            {QStringLiteral("MH"), QStringLiteral("M"), manholes, network->circularPipe(0.3, 0.05), {}});
        useConsoleRoot(consoleRoot.path());
        // The label text height is shared between exports; a height left by an earlier test would
        // change the size of the conduit labels here.
        Export_CAD::resetLabelTextHeight();
    }

    ~CadPlanFixture()
    {
        Data_ProjectOptions::s_Plan_ShowLabels = m_ShowLabels;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual = m_DrawMode;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle = m_ConduitStyle;
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = m_NodeStyle;
        Data_ProjectOptions::s_ProjectUnits_System = m_Units;
    }

    CadPlanFixture(const CadPlanFixture &) = delete;
    CadPlanFixture &operator=(const CadPlanFixture &) = delete;

    // A manhole 1.2 across with 0.1 walls at the position.
    Data_Component_Node *manhole(const QString &name, const QPointF &position)
    {
        Data_Component_Node *node = network->node(name, position);
        node->setCatalog(manholes);
        node->setCatalogIndex(0);
        return node;
    }

    // Sets both ends of the link, since label and node each hold a pointer to the other.
    Data_Component_NodeLabel *labelNode(Data_Component_Node *node)
    {
        auto *label = network->component<Data_Component_NodeLabel>();
        label->m_NodeComponent = node;
        node->m_NodeLabel = label;
        return label;
    }

    Data_Component_ConduitLabel *labelConduit(Data_Component_Conduit *conduit)
    {
        auto *label = network->component<Data_Component_ConduitLabel>();
        label->m_ConduitComponent = conduit;
        conduit->m_ConduitLabel = label;
        return label;
    }

    // Composes the whole text at each call, unit lines included, so a new root or limit needs no
    // earlier call. An empty limit leaves its line out instead of writing an empty value.
    void useConsoleRoot(const QString &root, const QByteArray &timeLimit = QByteArray())
    {
        QByteArray config = "DefaultUnitSystem: SI\nDefaultFlowUnits: CMS\nDefaultLandSurfaceAreaUnits: HA\n"
                            "AutoCadConsoleRootFolder: " +
                            root.toUtf8() + '\n';
        if (!timeLimit.isEmpty())
            config += "AutoCadConsoleTimeLimit: " + timeLimit + '\n';
        sandbox.writeConfig(config);
    }

    // A missing or unreadable file gives the same empty array as an empty one, so a test that must
    // tell them apart has to check that the file exists.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Replaces an existing file but creates no folder, so the parent has to exist. The size
    // comparison turns a short or failed write (-1) into false.
    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QByteArray temporaryDxf() const
    {
        return readFile(FileLocationManager::tempDxfFilepath());
    }

    DialogScript dialogs;
    QTemporaryDir consoleRoot;
    Data_Catalog_Node_ManholeAndCatchbasin *manholes = nullptr;

private:
    // These initialisers run before the constructor body, which is what lets them catch the old
    // values; assigned after the body's changes they would save the test's own settings.
    const bool m_ShowLabels = Data_ProjectOptions::s_Plan_ShowLabels;
    const quint16 m_DrawMode =
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual;
    const quint16 m_ConduitStyle = Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle;
    const quint16 m_NodeStyle = Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle;
    const UnitSystem m_Units = Data_ProjectOptions::s_ProjectUnits_System;
};
