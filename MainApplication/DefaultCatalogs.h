#pragma once

class Data_Catalog_Conduit_Pipe;
class Data_Catalog_Node_ManholeAndCatchbasin;

// The built-in catalogs: those a new project receives and the one-row "New" catalogs the
// add-catalog action starts from. Every call builds a new catalog that the caller owns (normally
// by appending it to the project's catalog manager). All lengths are metres; imperial catalogs
// hold exact conversions at 0.3048 m per foot and 0.0254 m per inch.
namespace DefaultCatalogs {

namespace Metric {
Data_Catalog_Conduit_Pipe *getDefaultCatalog_StormSewer();
Data_Catalog_Conduit_Pipe *getDefaultCatalog_BoxCulvert();
Data_Catalog_Conduit_Pipe *getDefaultCatalog_Pipe_CSP();
Data_Catalog_Conduit_Pipe *getDefaultCatalog_Pipe_HDPE();
Data_Catalog_Conduit_Pipe *getNewCatalog_Pipe();

Data_Catalog_Node_ManholeAndCatchbasin *getDefaultCatalog_Manhole_Circular();
Data_Catalog_Node_ManholeAndCatchbasin *getDefaultCatalog_Manhole_Rectangular();
Data_Catalog_Node_ManholeAndCatchbasin *getDefaultCatalog_Catchbasin();
Data_Catalog_Node_ManholeAndCatchbasin *getDefaultCatalog_DoubleCatchbasin();
Data_Catalog_Node_ManholeAndCatchbasin *getDefaultCatalog_Headwall();
Data_Catalog_Node_ManholeAndCatchbasin *getDefaultCatalog_Stub();
Data_Catalog_Node_ManholeAndCatchbasin *getNewCatalog_Node();
} // namespace Metric

namespace Imperial {
Data_Catalog_Conduit_Pipe *getDefaultCatalog_StormSewer();
Data_Catalog_Conduit_Pipe *getDefaultCatalog_BoxCulvert();
Data_Catalog_Conduit_Pipe *getNewCatalog_Pipe();

Data_Catalog_Node_ManholeAndCatchbasin *getDefaultCatalog_Manhole_Circular();
Data_Catalog_Node_ManholeAndCatchbasin *getDefaultCatalog_Manhole_Rectangular();
Data_Catalog_Node_ManholeAndCatchbasin *getDefaultCatalog_Catchbasin();
Data_Catalog_Node_ManholeAndCatchbasin *getDefaultCatalog_DoubleCatchbasin();
Data_Catalog_Node_ManholeAndCatchbasin *getDefaultCatalog_Headwall();
Data_Catalog_Node_ManholeAndCatchbasin *getDefaultCatalog_Stub();
Data_Catalog_Node_ManholeAndCatchbasin *getNewCatalog_Node();
} // namespace Imperial

} // namespace DefaultCatalogs
