// Composition of a transform list and the mapping of a point through it.
#include "engine/base/yqxmltran.h"

// Multiplies the matrices into one running matrix, each new item on the right, then maps the point
// once. A translate by (10, 0) followed by a scale of 2 takes (1, 1) to (12, 2).
void yqApplyTransforms(const CYqList& transforms, double& x, double& y)
{
    if (transforms.Empty())
        return;
    double ma = 1, mb = 0, mc = 0, md = 1, me = 0, mf = 0;
    for (const CYqObject* item = transforms.First(); item; item = item->Next()) {
        const auto* t = dynamic_cast<const CXmlTran*>(item);
        if (!t)
            continue;
        const double na = ma * t->a + mc * t->b;
        const double nb = mb * t->a + md * t->b;
        const double nc = ma * t->c + mc * t->d;
        const double nd = mb * t->c + md * t->d;
        const double ne = ma * t->e + mc * t->f + me;
        const double nf = mb * t->e + md * t->f + mf;
        ma = na;
        mb = nb;
        mc = nc;
        md = nd;
        me = ne;
        mf = nf;
    }
    // The second formula still needs the old x after x is overwritten.
    const double px = x;
    x = ma * px + mc * y + me;
    y = mb * px + md * y + mf;
}
