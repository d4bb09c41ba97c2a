"""What a screen reader meets in the running window, read over AT-SPI after a
completed run: the roles, names, values and descriptions the window gives,
and the focus on no list item once the focus has left the list."""

import sys
import time

import pyatspi


def find_app():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "samplegen":
                return app
        time.sleep(0.1)
    sys.exit("FAIL: samplegen is not on the accessibility bus")


def nodes(node):
    yield node
    for child in node:
        if child is not None:
            yield from nodes(child)


def focused(node):
    return node.getState().contains(pyatspi.STATE_FOCUSED)


failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


frame = find_app()[0]
expect(frame.getRoleName() == "frame", f"window role {frame.getRoleName()}")
expect(frame.name == "Генератор случайных выборок", f"window name {frame.name!r}")
everything = list(nodes(frame))
by_role = {}
for n in everything:
    by_role.setdefault(n.getRoleName(), []).append(n)
expect("filler" not in by_role, "a filler in the window")
expect([n.getRoleName() for n in everything].count("frame") == 1, "a frame inside the window")
expect(len(by_role.get("panel", [])) >= 2, "the panels are not panels")
images = by_role.get("image", [])
expect(len(images) == 1 and images[0].name == "Картинка", "no image named Картинка")
expect(images and images[0].description == "Кругов: 10", f"picture says {images and images[0].description!r}")
slider = by_role["slider"][0]
expect(slider.description == "3 из 6, средняя", f"slider says {slider.description!r}")
steps = sorted(n.queryValue().minimumIncrement for n in by_role["spin button"])
expect(steps == [0.01, 0.01, 1.0], f"field steps {steps}")
items = by_role.get("list item", [])
expect(len(items) == 10, f"{len(items)} list items")
expect(not any(focused(n) for n in items), "a list item is focused without the list")
if failures:
    sys.exit("FAIL: " + "; ".join(failures))
print("accessibility: ok")
