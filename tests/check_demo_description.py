#!/usr/bin/env python3
"""Structural checks of the demo window's form description (demo/QuorvelMainWin.vrd).

Usage: check_demo_description.py [FILE] [--printed PRINTED]

A small tokenizer and parser of the description format (object Name: Class ... end,
Name = value, strings with '' and #code, sets [a, b], collections <item ... end>, string
lists ( 'a' 'b' )) followed by checks of what the demo's ribbon must contain: the tabs and
their order, the contexts, the Font chunk's items and rows, the Insert tab's chunks, the
drop-down groups with the rules their special items follow, the colour sets, the status bar,
the resolution of every component reference, and the rule that a ribbon property equal to
its default is not written and the others come in the class's streaming order.
With --printed, also checks that PRINTED (what `veskribbon print FILE` wrote) holds the same
components with the same properties: every component below the window has its class, its
properties in the same order and its children in the same order; the window keeps its
components (the printer writes the non-visual ones first) and its written properties.
Exits 0 when every check holds, else prints FILE:LINE: message lines and exits 1.
"""

import os
import sys


class DescriptionError(Exception):
    def __init__(self, line, message):
        super().__init__(message)
        self.line = line
        self.message = message


# ---------------------------------------------------------------- tokenizer

SYMBOLS = '=:[]<>,()'


def tokenize(text):
    """Yields (kind, value, line); kinds: ident, number, string, symbol."""
    tokens = []
    i, line, n = 0, 1, len(text)
    while i < n:
        ch = text[i]
        if ch == '\n':
            line += 1
            i += 1
        elif ch in ' \t\r':
            i += 1
        elif ch.isalpha() or ch == '_':
            j = i
            while j < n and (text[j].isalnum() or text[j] in '_.'):
                j += 1
            tokens.append(('ident', text[i:j], line))
            i = j
        elif ch.isdigit() or (ch in '-+' and i + 1 < n and text[i + 1].isdigit()):
            j = i + 1
            while j < n and text[j].isdigit():
                j += 1
            tokens.append(('number', int(text[i:j]), line))
            i = j
        elif ch in "'#":
            # a string is a run of quoted parts and #code characters with nothing between
            value = []
            start = line
            while i < n and text[i] in "'#":
                if text[i] == "'":
                    i += 1
                    while True:
                        if i >= n or text[i] == '\n':
                            raise DescriptionError(start, 'unterminated string')
                        if text[i] == "'":
                            if i + 1 < n and text[i + 1] == "'":
                                value.append("'")
                                i += 2
                                continue
                            i += 1
                            break
                        value.append(text[i])
                        i += 1
                else:
                    j = i + 1
                    while j < n and text[j].isdigit():
                        j += 1
                    if j == i + 1:
                        raise DescriptionError(line, "'#' without a character code")
                    value.append(chr(int(text[i + 1:j])))
                    i = j
            tokens.append(('string', ''.join(value), start))
        elif ch in SYMBOLS:
            tokens.append(('symbol', ch, line))
            i += 1
        else:
            raise DescriptionError(line, 'unexpected character %r' % ch)
    return tokens


# ---------------------------------------------------------------- parser

class Ident(str):
    """An identifier value (enumeration, reference, event handler), as opposed to a string."""


class Obj:
    def __init__(self, name, cls, line, parent):
        self.name, self.cls, self.line, self.parent = name, cls, line, parent
        self.props = []  # (name, value, line) in file order
        self.children = []

    def get(self, name, default=None):
        for prop, value, _ in self.props:
            if prop == name:
                return value
        return default


class Parser:
    def __init__(self, tokens):
        self.tokens, self.pos = tokens, 0

    def peek(self):
        return self.tokens[self.pos] if self.pos < len(self.tokens) else (None, None, self.last_line())

    def last_line(self):
        return self.tokens[-1][2] if self.tokens else 1

    def take(self, kind=None, value=None, what=None):
        tok = self.peek()
        if tok[0] is None or (kind and tok[0] != kind) or (value is not None and tok[1] != value):
            found = 'end of file' if tok[0] is None else repr(tok[1])
            raise DescriptionError(tok[2], 'expected %s, found %s' % (what or value or kind, found))
        self.pos += 1
        return tok

    def parse_object(self, parent=None):
        start = self.take('ident', 'object', "'object'")
        name = self.take('ident', what='a component name')[1]
        self.take('symbol', ':', "':'")
        cls = self.take('ident', what='a class name')[1]
        obj = Obj(name, cls, start[2], parent)
        while True:
            kind, value, line = self.peek()
            if kind is None:
                raise DescriptionError(line, "object %s (line %d) has no matching 'end'" % (name, start[2]))
            if kind == 'ident' and value == 'end':
                self.pos += 1
                return obj
            if kind == 'ident' and value == 'object':
                obj.children.append(self.parse_object(obj))
                continue
            prop = self.take('ident', what='a property name or end')
            self.take('symbol', '=', "'='")
            obj.props.append((prop[1], self.parse_value(), prop[2]))

    def parse_value(self):
        kind, value, line = self.take(what='a value')
        if kind in ('number', 'string'):
            return value
        if kind == 'ident':
            return Ident(value)
        if value == '[':
            items = []
            while self.peek()[1] != ']':
                items.append(self.take('ident', what='a set element')[1])
                if self.peek()[1] == ',':
                    self.pos += 1
            self.pos += 1
            return frozenset(items)
        if value == '(':
            items = []
            while self.peek()[1] != ')':
                items.append(self.take('string', what='a string of the list')[1])
            self.pos += 1
            return tuple(items)
        if value == '<':
            items = []
            while self.peek()[1] != '>':
                self.take('ident', 'item', "'item'")
                props = []
                while self.peek()[1] != 'end':
                    prop = self.take('ident', what="a property name or 'end'")
                    self.take('symbol', '=', "'='")
                    props.append((prop[1], self.parse_value(), prop[2]))
                self.pos += 1
                items.append(props)
            self.pos += 1
            return items
        raise DescriptionError(line, 'unexpected %r' % value)


def parse(text):
    parser = Parser(tokenize(text))
    root = parser.parse_object()
    if parser.pos != len(parser.tokens):
        raise DescriptionError(parser.peek()[2], "text after the root object's 'end'")
    return root


def walk(obj):
    yield obj
    for child in obj.children:
        yield from walk(child)


# ---------------------------------------------------------------- expectations

TABS = [  # name, caption, key tag, context index
    ('VeskRibbonTab1', 'Home', 'h', None),
    ('VeskRibbonTab2', 'Insert', 'n', None),
    ('VeskRibbonTab3', 'Page Layout', 'p', None),
    ('VeskRibbonTab4', 'References', 's', None),
    ('VeskRibbonTab5', 'Mailings', 'm', None),
    ('VeskRibbonTab8', 'Review', 'r', None),
    ('VeskRibbonTab7', 'View', 'w', None),
    ('VeskRibbonTab6', 'Developer', 'l', None),
    ('VeskRibbonTab9', 'Design', 'ch', 0),
    ('VeskRibbonTab10', 'Test', None, 1),
]

CONTEXTS = [('Header && Footer', 12632193), ('Table', 16757606)]

FONT_ITEMS = [  # name, caption, row, collapse-to row, group-with
    ('VeskRibbonItem54', 'Bold', 'irSplitSecond', 'irSecond', 3),
    ('VeskRibbonItem53', 'Italic', 'irSplitSecond', 'irSecond', 3),
    ('VeskRibbonItem52', 'Underline', 'irSplitSecond', 'irSecond', 3),
    ('VeskRibbonItem51', 'Strikethrough', 'irSplitSecond', 'irSecond', 3),
    ('VeskRibbonItem50', 'Subscript', 'irSplitSecond', 'irSecond', 3),
    ('VeskRibbonItem49', 'Superscript', 'irSplitSecond', 'irSecond', 3),
    ('VeskRibbonItem48', 'Change Case', 'irSplitSecond', 'irThird', 3),
    ('VeskRibbonItem58', 'Text Highlight Color', 'irSplitSecond', 'irThird', 4),
    ('VeskRibbonItem47', 'Font Color', 'irSplitSecond', 'irThird', 4),
    ('VeskRibbonItem57', 'Grow Font', 'irSplitFirst', 'irThird', 1),
    ('VeskRibbonItem56', 'Shrink Font', 'irSplitFirst', 'irThird', 1),
    ('VeskRibbonItem55', 'Clear Formatting', 'irSplitFirst', 'irSecond', 2),
]

INSERT_CHUNKS = [  # name, caption, collapse priority, collapsable
    ('VeskRibbonChunk13', 'Shapes', 5, False),
    ('VeskRibbonChunk12', 'Pages', 8, True),
    ('VeskRibbonChunk11', 'Tables', 0, False),
    ('VeskRibbonChunk10', 'Illustrations', 4, True),
    ('VeskRibbonChunk9', 'Links', 10, True),
    ('VeskRibbonChunk8', 'Header && Footer', 6, True),
    ('VeskRibbonChunk7', 'Text', 7, True),
    ('VeskRibbonChunk6', 'Symbols', 9, True),
]

REFERENCE_PROPS = {'Images', 'SmallImages', 'PopupMenu', 'DropDownMenu', 'VeskRibbon', 'InfoImages',
                   'ColorSet', 'ItemToResize'}

DROP_DOWN_GROUPS = ['PasteMenu', 'UnderlineMenu', 'ChangeStylesMenu', 'ChangeCaseMenu', 'LineSpacingMenu',
                    'BorderMenu', 'HighlightMenu', 'FontColorMenu', 'ShadingMenu', 'InsertTableMenu', 'TestMenu']

COLOR_SETS = [  # name, columns, rows, handler
    ('HighlightSet', 5, 3, 'HighlightSetGetColorInfo'),
    ('StandardColors', 10, 1, 'StandardColorsGetColorInfo'),
    ('ThemeColors', 10, 6, 'ThemeColorsGetColorInfo'),
]

# Window components in creation order (the ones the checks rely on).
TOP_LEVEL_ORDER = ['VeskRibbon1', 'ShowTabs', 'ShowToolbar', 'Button1', 'Button2', 'vskEdit1', 'TBXStatusBar1',
                   'TBXDock1', 'Button3', 'LargeImages', 'SmallImages', 'CommonPopup', 'TBXSwitcher1',
                   'HighlightSet', 'StandardColors', 'ThemeColors', 'DropDownMenus', 'VeskRibbonCoolColors1']

# The dock's toolbars: name, their own properties, then each item's class and properties.
_ARROW = frozenset({'tboDropdownArrow'})
DOCK_TOOLBARS = [
    ('TBXToolbar1', {'Caption': 'TBXToolbar1', 'FullSize': True, 'Images': 'SmallImages'}, [
        ('TTBXItem', {'Caption': 'Test Item', 'DisplayMode': 'nbdmImageAndText', 'ImageIndex': 78}),
        ('TTBXSeparatorItem', {}),
        ('TTBXSubmenuItem', {'Caption': 'Test Submenu Item', 'DisplayMode': 'nbdmImageAndText', 'ImageIndex': 4,
                             'Options': _ARROW}),
        ('TTBXSeparatorItem', {}),
        ('TTBXLabelItem', {'Caption': 'Test Label:'}),
        ('TTBXEditItem', {'Text': 'Test Edit'}),
        ('TTBXSeparatorItem', {}),
        ('TTBXSpinEditItem', {'SpaceAfterPrefix': False, 'SpaceBeforePostfix': False}),
        ('TTBXSeparatorItem', {}),
        ('TTBXDropDownItem', {'EditWidth': 100, 'Text': 'Test DropDown'}),
        ('TTBXSeparatorItem', {}),
        ('TTBXComboBoxItem', {'EditWidth': 100, 'Text': 'Test Combo'}),
    ]),
    ('TBXToolbar2', {'Caption': 'TBXToolbar2', 'DockPos': 3, 'DockRow': 1}, [
        ('TTBXItem', {'AutoCheck': True, 'Caption': 'vcbcbcvbcvbcvbc'}),
        ('TTBXSubmenuItem', {'Caption': 'kraj', 'Options': _ARROW}),
    ]),
]

# Streamed properties of the ribbon classes, in streaming order, with their defaults
# (None: no default value that could be written, i.e. empty string / unassigned).
_ITEM = [('AllowAllUp', False), ('AutoCheck', False), ('Caption', ''), ('Checked', False),
         ('CollapseToRow', 'irFirst'), ('ComboPart', False), ('ComboPartLarge', False),
         ('ComboSuperTooltip', None), ('ComboTooltip', False),
         ('DisplayOptions', {'idoShowCaption', 'idoShowImage'}), ('DropDown', False),
         ('DropDownMenu', None), ('Enabled', True), ('GroupIndex', 0), ('GroupWith', 0),
         ('ImageIndex', -1), ('Images', None), ('SmallImageIndex', -1), ('SmallImages', None),
         ('KeyTag', ''), ('Large', False), ('OnFirstCollapse', 'icaShrink'),
         ('OnSecondCollapse', 'icaShrinkAndHideCaption'), ('PopupMenu', None), ('Row', 'irFirst'),
         ('ShortCut', 0), ('SuperTooltip', None),
         ('OnCheckedChanged', None), ('OnDropDown', None), ('OnMouseMove', None),
         ('OnMouseDown', None), ('OnMouseUp', None), ('OnClick', None)]
_TOOL_DROPPED = {'CollapseToRow', 'SmallImageIndex', 'SmallImages', 'Large', 'OnFirstCollapse',
                 'OnSecondCollapse', 'Row'}
_TOOL = [(p, {'idoShowImage'} if p == 'DisplayOptions' else d)
         for p, d in _ITEM if p not in _TOOL_DROPPED]
CLASS_PROPS = {
    'TVeskRibbonItem': _ITEM,
    'TVeskRibbonToolItem': _TOOL,
    'TVeskRibbonSeparatorItem': [('Blank', False), ('CustomWidth', -1), ('Large', False),
                                 ('Row', 'irFirst'), ('CollapseToRow', 'irFirst')],
    'TVeskRibbonCheckBoxItem': [('AllowAllUp', True), ('Caption', ''), ('Checked', False),
                                ('Enabled', True), ('GroupIndex', 0), ('KeyTag', ''),
                                ('PopupMenu', None), ('ShortCut', 0), ('SuperTooltip', None),
                                ('CollapseToRow', 'irFirst'), ('Row', 'irFirst'),
                                ('OnCheckedChanged', None), ('OnMouseMove', None),
                                ('OnMouseDown', None), ('OnMouseUp', None), ('OnClick', None)],
    'TVeskRibbonLabelItem': [('Caption', ''), ('DisplayOptions', {'idoShowCaption', 'idoShowImage'}),
                             ('Enabled', True), ('ImageIndex', -1), ('Images', None),
                             ('PopupMenu', None), ('SuperTooltip', None),
                             ('CollapseToRow', 'irFirst'), ('OnFirstCollapse', 'icaShrink'),
                             ('OnSecondCollapse', 'icaShrinkAndHideCaption'), ('Row', 'irFirst'),
                             ('OnMouseMove', None), ('OnMouseDown', None), ('OnMouseUp', None),
                             ('OnClick', None)],
    'TVeskRibbonChunk': [('Caption', ''), ('Collapsable', True), ('CollapsePriority', 0),
                         ('DialogEnabled', True), ('DialogKeyTag', ''), ('Enabled', True),
                         ('HasDialog', False), ('Images', None), ('ImageIndex', -1), ('KeyTag', ''),
                         ('PopupMenu', None), ('SuperTooltip', None), ('OnMouseMove', None),
                         ('OnMouseDown', None), ('OnMouseUp', None), ('OnClick', None),
                         ('OnContextPopup', None), ('OnOpenDialog', None), ('OnDropDown', None)],
    'TVeskRibbonTab': [('Caption', ''), ('Checked', False), ('ContextIndex', -1), ('Enabled', True),
                       ('KeyTag', ''), ('Visible', True), ('OnMouseMove', None),
                       ('OnMouseDown', None), ('OnMouseUp', None), ('OnClick', None),
                       ('OnContextPopup', None), ('OnCheckedChanged', None)],
    'TVeskRibbonTabs': [('Contexts', None)],
    'TVeskRibbonToolbar': [],
}
TOOLTIP_PROPS = [('Caption', ''), ('Picture', None), ('Text', ''), ('InfoImages', None),
                 ('InfoImageIndex', -1), ('AditionalInfo', '')]


def as_python(value):
    if isinstance(value, Ident) and value in ('True', 'False'):
        return value == 'True'
    if isinstance(value, frozenset):
        return set(value)
    return value


# ---------------------------------------------------------------- checks

class Checker:
    def __init__(self, root):
        self.root = root
        self.errors = []
        self.objects = {}
        for obj in walk(root):
            if obj.name in self.objects:
                self.fail(obj.line, 'component name %s declared twice (first at line %d)'
                          % (obj.name, self.objects[obj.name].line))
            self.objects.setdefault(obj.name, obj)

    def fail(self, line, message):
        self.errors.append((line, message))

    def expect(self, cond, line, message):
        if not cond:
            self.fail(line, message)
        return cond

    def find(self, name, cls):
        obj = self.objects.get(name)
        if not self.expect(obj is not None, self.root.line, 'no component %s' % name):
            return None
        if not self.expect(obj.cls == cls, obj.line, '%s is a %s, expected %s' % (name, obj.cls, cls)):
            return None
        return obj

    def check_window(self):
        r = self.root
        self.expect((r.name, r.cls) == ('QuorvelMainWin', 'TQuorvelMainWin'), r.line,
                    'the root must be QuorvelMainWin: TQuorvelMainWin')
        for prop, value in [('Caption', 'VeskRibbon Quorvel'), ('ClientWidth', 709),
                            ('ClientHeight', 490), ('OnCreate', 'FormCreate')]:
            self.expect(r.get(prop) == value, r.line, 'window %s should be %r' % (prop, value))

    def check_tabs(self):
        tabs_obj = self.find('VeskRibbonTabs1', 'TVeskRibbonTabs')
        if not tabs_obj:
            return
        self.expect(tabs_obj.parent is self.objects.get('VeskRibbon1'), tabs_obj.line,
                    'VeskRibbonTabs1 must be a child of VeskRibbon1')
        got = [(t.name, t.get('Caption')) for t in tabs_obj.children]
        want = [(name, caption) for name, caption, _, _ in TABS]
        if not self.expect(got == want, tabs_obj.line, 'tabs in stream order should be %s, found %s'
                           % (want, got)):
            return
        for tab, (name, caption, key, context) in zip(tabs_obj.children, TABS):
            self.expect(tab.cls == 'TVeskRibbonTab', tab.line, '%s must be a TVeskRibbonTab' % name)
            self.expect(tab.get('KeyTag') == key, tab.line, 'tab %s: KeyTag should be %r' % (caption, key))
            self.expect(tab.get('ContextIndex') == context, tab.line,
                        'tab %s: ContextIndex should be %r' % (caption, context))
            self.expect(tab.get('Checked') == ('True' if name == 'VeskRibbonTab1' else None), tab.line,
                        'tab %s: only Home is streamed Checked' % caption)

        contexts = tabs_obj.get('Contexts')
        if self.expect(isinstance(contexts, list), tabs_obj.line, 'VeskRibbonTabs1 has no Contexts'):
            got = [(dict((p, v) for p, v, _ in item).get('Caption'),
                    dict((p, v) for p, v, _ in item).get('Color')) for item in contexts]
            self.expect(got == CONTEXTS, tabs_obj.line, 'contexts should be %s, found %s' % (CONTEXTS, got))

    def check_font_chunk(self):
        chunk = self.find('VeskRibbonChunk4', 'TVeskRibbonChunk')
        if not chunk:
            return
        self.expect(chunk.parent is not None and chunk.parent.name == 'VeskRibbonTab1', chunk.line,
                    'the Font chunk belongs to tab Home')
        self.expect(chunk.get('Caption') == 'Font', chunk.line, 'VeskRibbonChunk4 is the Font chunk')
        home = self.objects.get('VeskRibbonTab1')
        if home:
            got = [c.get('Caption') for c in home.children]
            want = ['Clipboard', 'Font', 'Paragraph', 'Styles', 'Editing']
            self.expect(got == want, home.line, 'chunks of Home should be %s, found %s' % (want, got))
        got = [(i.name, i.get('Caption'), i.get('Row'), i.get('CollapseToRow'), i.get('GroupWith'))
               for i in chunk.children]
        self.expect(got == FONT_ITEMS, chunk.line,
                    'items of the Font chunk should be %s, found %s' % (FONT_ITEMS, got))
        for item in chunk.children:
            self.expect(item.get('DisplayOptions') is not None and 'idoShowCaption' not in item.get('DisplayOptions'),
                        item.line, '%s in the Font chunk shows its image only' % item.name)
            self.expect(item.get('OnFirstCollapse') == 'icaNone' and item.get('OnSecondCollapse') == 'icaNone',
                        item.line, '%s never collapses (icaNone/icaNone)' % item.name)

    def check_insert_tab(self):
        tab = self.find('VeskRibbonTab2', 'TVeskRibbonTab')
        if not tab:
            return
        got = [(c.name, c.get('Caption'), c.get('CollapsePriority', 0), as_python(c.get('Collapsable', Ident('True'))))
               for c in tab.children]
        self.expect(got == INSERT_CHUNKS, tab.line,
                    'chunks of Insert should be %s, found %s' % (INSERT_CHUNKS, got))
        shapes = self.objects.get('VeskRibbonChunk13')
        if shapes:
            self.expect(not shapes.children, shapes.line, 'the Shapes chunk has no items')

    def check_references(self):
        for obj in walk(self.root):
            for prop, value, line in obj.props:
                if prop.split('.')[-1] in REFERENCE_PROPS:
                    if self.expect(isinstance(value, Ident), line,
                                   '%s.%s must name a component' % (obj.name, prop)):
                        self.expect(value in self.objects, line, '%s.%s names %s, which is not declared'
                                    % (obj.name, prop, value))

    def check_handlers(self):
        clicks = [o for o in walk(self.root) if o.get('OnClick') == 'VeskRibbonItem4Click']
        self.expect(len(clicks) == 61, self.root.line,
                    '61 items report their click through VeskRibbonItem4Click, found %d' % len(clicks))
        dialogs = [o.get('Caption') for o in walk(self.root) if o.get('OnOpenDialog') == 'OpenDialog']
        want = ['Clipboard', 'Font', 'Paragraph', 'Styles', 'Page Setup', 'Paragraph', 'Arrange']
        self.expect(dialogs == want, self.root.line,
                    'chunks with OnOpenDialog should be %s, found %s' % (want, dialogs))

    def check_streaming_order(self):
        """Ribbon objects write only non-default properties, in the class's streaming order."""
        for obj in walk(self.root):
            table = CLASS_PROPS.get(obj.cls)
            if table is None:
                continue
            order = [p for p, _ in table]
            defaults = dict(table)
            last = (-1, -1)
            for prop, value, line in obj.props:
                base, _, sub = prop.partition('.')
                if not self.expect(base in order, line, '%s: %s has no property %s' % (obj.name, obj.cls, base)):
                    continue
                if sub:
                    subs = [p for p, _ in TOOLTIP_PROPS]
                    if not self.expect(base in ('SuperTooltip', 'ComboSuperTooltip') and sub in subs, line,
                                       '%s: unknown sub-property %s' % (obj.name, prop)):
                        continue
                    key = (order.index(base), subs.index(sub))
                    default = dict(TOOLTIP_PROPS)[sub]
                else:
                    key = (order.index(base), -1)
                    default = defaults[base]
                self.expect(key > last, line, '%s: %s is out of streaming order' % (obj.name, prop))
                last = max(last, key)
                self.expect(default is None or as_python(value) != default, line,
                            '%s: %s equals its default and must not be written' % (obj.name, prop))

    def check_drop_downs(self):
        menus = self.find('DropDownMenus', 'TTBXPopupMenu')
        if not menus:
            return
        got = [(g.name, g.cls) for g in menus.children]
        want = [(name, 'TTBGroupItem') for name in DROP_DOWN_GROUPS]
        self.expect(got == want, menus.line, 'drop-down groups should be %s, found %s' % (want, got))
        for obj in walk(menus):
            if obj.cls == 'TvskSeparator':
                self.expect(obj.get('FullSize') == 'True', obj.line, '%s: FullSize True' % obj.name)
            if obj.cls in ('TvskThemeColors', 'TvskColorPalette'):
                self.expect(obj.get('PaletteOptions') == frozenset({'tpoCustomImages'}), obj.line,
                            '%s: PaletteOptions [tpoCustomImages]' % obj.name)
            if obj.cls == 'TvskThemeColors':
                self.expect(obj.get('ColorSet') == 'ThemeColors', obj.line, '%s: ColorSet ThemeColors' % obj.name)
            if obj.get('ImageIndex') is not None:
                self.expect(obj.get('Images') == 'SmallImages', obj.line, '%s: its image is in SmallImages' % obj.name)
        colors = self.objects.get('TBXSubmenuItem3')
        self.expect(colors is not None and colors.parent is not None and colors.parent.name == 'ChangeStylesMenu',
                    menus.line, 'TBXSubmenuItem3 ("Colors") is a submenu of ChangeStylesMenu')
        for name, handler, strings in [('vskResizeList1', 'vskResizeList1DrawItem', 8),
                                       ('vskResizeList2', 'vskResizeList2DrawItem', 21)]:
            lst = self.find(name, 'TvskResizeList')
            if lst:
                self.expect(lst.get('OnDrawItem') == handler, lst.line, '%s: OnDrawItem %s' % (name, handler))
                self.expect(len(lst.get('Strings.Strings', ())) == strings, lst.line,
                            '%s holds %d strings' % (name, strings))
        selector = self.find('vskTableSizeSelector1', 'TvskTableSizeSelector')
        if selector:
            for prop, value in [('ColCount', 10), ('RowCount', 8), ('OnCellClick', 'vskTableSizeSelector1CellClick'),
                                ('OnSizeChanged', 'vskTableSizeSelector1SizeChanged')]:
                self.expect(selector.get(prop) == value, selector.line, 'vskTableSizeSelector1: %s %s' % (prop, value))

    def check_window_components(self):
        got = [c.name for c in self.root.children if c.name in TOP_LEVEL_ORDER]
        self.expect(got == TOP_LEVEL_ORDER, self.root.line,
                    'window components in creation order should be %s, found %s' % (TOP_LEVEL_ORDER, got))
        for name, cols, rows, handler in COLOR_SETS:
            obj = self.find(name, 'TTBXColorSet')
            if obj:
                self.expect((obj.get('ColCount', 1), obj.get('RowCount', 1), obj.get('OnGetColorInfo')) ==
                            (cols, rows, handler), obj.line,
                            '%s: %d x %d cells from %s' % (name, cols, rows, handler))
        self.find('vskEdit1', 'TvskEdit')
        bar = self.find('TBXStatusBar1', 'TTBXStatusBar')
        if bar:
            panels = [dict((p, v) for p, v, _ in item) for item in bar.get('Panels', [])]
            want = [{'Caption': ' Status text', 'StretchPriority': 1}, {'Caption': 'Test'}, {'Size': 70}]
            self.expect(panels == want, bar.line, 'status bar panels should be %s, found %s' % (want, panels))
            self.expect(bar.get('UseSystemFont') == 'False', bar.line, 'the status bar does not use the system font')
        self.check_dock()
        self.check_common_popup()
        switcher = self.find('TBXSwitcher1', 'TTBXSwitcher')
        if switcher:
            self.expect(switcher.get('Theme') == 'Default', switcher.line, 'TBXSwitcher1: Theme Default')

    def check_common_popup(self):
        popup = self.find('CommonPopup', 'TTBXPopupMenu')
        if popup:
            got = [(c.name, c.cls, c.get('Caption')) for c in popup.children]
            want = [('QAAdd', 'TTBXItem', 'Add to Quick Access Toolbar'), ('N1', 'TTBXSeparatorItem', None),
                    ('QACustomize', 'TTBXItem', 'Customize Quick Access Toolbar...')]
            self.expect(got == want, popup.line, 'CommonPopup should hold %s, found %s' % (want, got))
        # Every chunk of Home, Insert, Page Layout and Design offers it; View's and Test's none.
        tabs = ('VeskRibbonTab1', 'VeskRibbonTab2', 'VeskRibbonTab3', 'VeskRibbonTab9')
        for obj in walk(self.root):
            if obj.cls != 'TVeskRibbonChunk':
                continue
            want = 'CommonPopup' if obj.parent is not None and obj.parent.name in tabs else None
            self.expect(obj.get('PopupMenu') == want, obj.line,
                        '%s: PopupMenu should be %s, found %s' % (obj.name, want, obj.get('PopupMenu')))

    def check_dock(self):
        dock = self.find('TBXDock1', 'TTBXDock')
        if not dock:
            return
        bounds = tuple(dock.get(p) for p in ('Left', 'Top', 'Width', 'Height'))
        self.expect(bounds == (0, 115, 709, 60), dock.line, 'TBXDock1: bounds 0,115 709x60, found %s' % (bounds,))
        got = [c.name for c in dock.children]
        want = [name for name, _, _ in DOCK_TOOLBARS]
        if not self.expect(got == want, dock.line, 'TBXDock1 should hold %s, found %s' % (want, got)):
            return
        for bar, (name, props, items) in zip(dock.children, DOCK_TOOLBARS):
            if not self.expect(bar.cls == 'TTBXToolbar', bar.line, '%s is a %s, expected TTBXToolbar' % (name, bar.cls)):
                continue
            mine = dict((p, as_python(v)) for p, v, _ in bar.props)
            self.expect(mine == props, bar.line, '%s: properties should be %s, found %s' % (name, props, mine))
            kinds = [(c.cls, dict((p, as_python(v)) for p, v, _ in c.props)) for c in bar.children]
            self.expect(kinds == items, bar.line, 'items of %s should be %s, found %s' % (name, items, kinds))

    def run(self):
        self.check_window()
        self.check_tabs()
        self.check_font_chunk()
        self.check_insert_tab()
        self.check_references()
        self.check_drop_downs()
        self.check_window_components()
        self.check_handlers()
        self.check_streaming_order()
        return sorted(self.errors)


def plain(value):
    """A value without the line numbers that collection items carry."""
    if isinstance(value, list):
        return [[(p, plain(v)) for p, v, _ in item] for item in value]
    return value


def compare_printed(root, printed):
    """Differences between a description and its printed form, as (line, message)."""
    errors = []
    theirs = dict((o.name, o) for o in walk(printed))
    for obj in walk(root):
        other = theirs.get(obj.name)
        if other is None:
            errors.append((obj.line, 'print lost %s' % obj.name))
            continue
        mine = [(p, plain(v)) for p, v, _ in obj.props]
        got = [(p, plain(v)) for p, v, _ in other.props]
        if obj is root:
            lost = [p for p in got if p not in mine]
            if lost or sorted(c.name for c in obj.children) != sorted(c.name for c in other.children):
                errors.append((obj.line, 'print changed the window: %s' % (lost or 'its components')))
            continue
        if obj.cls != other.cls:
            errors.append((obj.line, 'print made %s a %s' % (obj.name, other.cls)))
        if mine != got:
            errors.append((obj.line, 'print wrote %s as %s' % (obj.name, got)))
        if [c.name for c in obj.children] != [c.name for c in other.children]:
            errors.append((obj.line, 'print reordered the children of %s' % obj.name))
    for name in theirs:
        if name not in dict((o.name, o) for o in walk(root)):
            errors.append((root.line, 'print added %s' % name))
    return errors


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def main(argv):
    args = argv[1:]
    printed_path = None
    if '--printed' in args:
        at = args.index('--printed')
        if at + 1 >= len(args):
            print('--printed needs a file', file=sys.stderr)
            return 2
        printed_path = args[at + 1]
        del args[at:at + 2]
    path = args[0] if args else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', 'demo', 'QuorvelMainWin.vrd')
    try:
        text = read(path)
        printed_text = read(printed_path) if printed_path else None
    except OSError as e:
        print('%s: cannot read: %s' % (e.filename, e.strerror), file=sys.stderr)
        return 1
    try:
        root = parse(text)
        errors = Checker(root).run()
        if printed_text is not None:
            errors += compare_printed(root, parse(printed_text))
    except DescriptionError as e:
        errors = [(e.line, e.message)]
    for line, message in errors:
        print('%s:%d: %s' % (path, line, message), file=sys.stderr)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
