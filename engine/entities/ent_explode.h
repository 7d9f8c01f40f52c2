// The polyline that an explode or an outline makes of an entity: plain vertices in the entity's
// block, with its common properties, completed and reported once.
#pragma once

class CGePolyline;
class ZvDbEntity;
class ZvDbPolyline;

// A polyline of fit kind 0 with one vertex per point (no bulge, no width) in the source's block;
// it takes the source's common properties and flags (without selection and highlight), ends its
// construction without a report of its own, is updated and then reported as added. The block's
// skip-next-report flag is left as it was. Null without a block or when the factory refuses.
ZvDbPolyline* entAddPolylineOf(const ZvDbEntity& source, const CGePolyline& points, bool closed);
