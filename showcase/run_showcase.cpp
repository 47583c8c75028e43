/*
 * Carries one Objects through the phases, so later ones use pages earlier ones made.
 */
#include "showcase/showcase.h"

namespace kestova::showcase {

void RunShowcase()
{
    Objects objects;
    Entry(objects);
    OpeningScene(objects);
    AssetLoading(objects);
    FlyBy(objects);
    TransitionTour(objects);
    WipeTour(objects);
    Finale(objects);
}

}
