"""The main window as a screen reader sees it over AT-SPI: a frame named by its title, the panel
a graphic with nothing unnamed inside it, and the count labelled by its caption."""
import sys

import pyatspi

from atspi_client import find_application, walk


def main():
    app = find_application("Spatial Averaging")
    if app is None:
        print("FAIL: the program does not show on the accessibility bus")
        return 1
    failures = []
    frames = [child for child in app if child.getRole() == pyatspi.ROLE_FRAME]
    if [frame.name for frame in frames] != ["Spatial Averaging"]:
        roles = [(child.getRoleName(), child.name) for child in app]
        failures.append(f"the window is no frame named 'Spatial Averaging': {roles}")
    nodes = list(walk(app))
    panels = [node for node in nodes if node.name == "Cell grid"]
    if len(panels) != 1 or panels[0].getRole() != pyatspi.ROLE_IMAGE:
        failures.append(f"no graphic 'Cell grid': {[(n.getRoleName(), n.name) for n in panels]}")
    elif panels[0].childCount != 0:
        inside = [(n.getRoleName(), n.name) for n in walk(panels[0])][1:]
        failures.append(f"the cell grid holds {inside}")
    unnamed = [node.getRoleName() for node in nodes
               if not node.name and node.getRole() not in (pyatspi.ROLE_APPLICATION,)]
    if unnamed:
        failures.append(f"unnamed objects: {unnamed}")
    # The run goes on while it is read: the count is its caption or a number of steps.
    counts = [node for node in nodes if node.getRole() == pyatspi.ROLE_LABEL
              and (node.name == "lbl_Steps" or node.name.isdigit())]
    if len(counts) != 1:
        failures.append(f"no one label reads the count: {[n.name for n in counts]}")
    else:
        labelled_by = [target.name
                       for relation in counts[0].getRelationSet()
                       if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                       for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
        if labelled_by != ["timesteps"]:
            failures.append(f"the count is labelled by {labelled_by}, not 'timesteps'")
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("PASS: frame, graphic and labelled count as a screen reader sees them")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
