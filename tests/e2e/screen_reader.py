"""What a screen reader learns about the program's window over the AT-SPI bus."""

import desktop

_pyatspi = None


def _atspi():
    # Imported only once the desktop has put its buses into the environment: the library
    # connects to the accessibility bus of whatever session it first sees.
    global _pyatspi
    if _pyatspi is None:
        import pyatspi
        _pyatspi = pyatspi
    return _pyatspi


class Reader:
    """The program's accessible window and its controls, found by where they stand."""

    def __init__(self, window):
        self.window = window
        pyatspi = _atspi()
        self.application = desktop.wait_until(
            "the program on the accessibility bus", self._find_application,
            desktop.START_TIMEOUT, interval=0.1)
        # Every read goes to the program: what it reports now, never a remembered answer.
        self.application.setCacheMask(pyatspi.cache.NONE)
        self.top = desktop.wait_until("the window on the accessibility bus", self._find_top,
                                      desktop.START_TIMEOUT, interval=0.1)
        self.controls = desktop.wait_until(
            "every control on the accessibility bus", self._place_controls,
            desktop.START_TIMEOUT, interval=0.1)

    def _find_application(self):
        for application in _atspi().Registry.getDesktop(0):
            if application is not None and application.get_process_id() == self.window.process.pid:
                return application
        return None

    def _find_top(self):
        for index in range(self.application.childCount):
            top = self.application.getChildAtIndex(index)
            if top is not None and top.name == desktop.TITLE:
                return top
        return None

    def extents(self, accessible):
        box = accessible.queryComponent().getExtents(_atspi().DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def _place_controls(self):
        left, top, _, _ = self.extents(self.top)
        where = {place: name for name, place in desktop.CONTROLS.items()}
        controls = {}
        for index in range(self.top.childCount):
            child = self.top.getChildAtIndex(index)
            x, y, width, height = self.extents(child)
            name = where.get((x - left, y - top, width, height))
            if name is not None:
                controls[name] = child
        # Only the frames, which merely decorate, have nothing to say to a reader.
        expected = set(desktop.CONTROLS) - set(desktop.FRAMES)
        return controls if expected <= set(controls) else None

    def children(self):
        return [self.top.getChildAtIndex(index) for index in range(self.top.childCount)]

    def text(self, name):
        text = self.controls[name].queryText()
        return text.getText(0, text.characterCount)

    def value(self, name):
        return int(self.controls[name].queryValue().currentValue)

    def states(self, accessible):
        pyatspi = _atspi()
        return {pyatspi.stateToString(state) for state in accessible.getState().getStates()}

    def focused(self):
        """The name of the control that has the keyboard focus; "MainWindow" when the window
        itself holds it, None when nothing does."""
        for name, accessible in self.controls.items():
            if "focused" in self.states(accessible):
                return name
        return "MainWindow" if "focused" in self.states(self.top) else None

    def list_entries(self):
        entries = self.controls["PresetList"].getChildAtIndex(0)
        return entries.childCount

    def list_entry(self, index):
        return self.controls["PresetList"].getChildAtIndex(0).getChildAtIndex(index).name

    def list_shows(self):
        """The text that the closed preset list shows: its current entry, "" while none is."""
        text = self.controls["PresetList"].queryText()
        return text.getText(0, text.characterCount)

    def tool_tips(self):
        """The texts of the program's tooltips that are showing."""
        found = []
        for index in range(self.application.childCount):
            child = self.application.getChildAtIndex(index)
            if child is not None and child.getRoleName() == "tool tip" and \
                    "showing" in self.states(child):
                found.append(child.name)
        return found

    def labels(self, name):
        """The names of whatever the accessibility bus says labels the control."""
        found = []
        for relation in self.controls[name].getRelationSet():
            if relation.getRelationType() == _atspi().RELATION_LABELLED_BY:
                found += [relation.getTarget(index).name
                          for index in range(relation.getNTargets())]
        return found
