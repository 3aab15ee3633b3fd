#!/usr/bin/python3
"""Expands a hand-written content source into a complete tree file for branchwork-cli convert.

    /usr/bin/python3 tools/content/expand.py SOURCE.xml OUT.tree

A source is a tree file written for people: a Tree element holding the base Item, whose Items
list only what differs from where they start, exactly as the editor's Add command starts them:

- the base item starts from the base of "Blank Tree.xml" (every tree-wide property);
- an item template (a Type that contains "template") starts from "Blank.item.xml";
- any other item starts from the template whose Label its "template" attribute names, or from
  "Blank.item.xml" without one; its Type becomes "Item".

The base item may also set the tree-wide properties that a tree holds only when they are set
(OPTIONAL_BASE, such as Look): they follow the blank tree's properties.

The output lists every property in the order the blank files give them, so each item of the
written tree holds the full set. Values are escaped only as the tree reader needs it (XML
entities, and %25 and %2B for "%" and "+" that it would otherwise decode); the program's own
writer does the rest when convert saves the file.
"""
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))


def props_of(item):
    """The item's property elements in order, as (element name, value) pairs."""
    return [(e.tag, (e.text or "").strip()) for e in item if e.tag not in ("Item", "File")]


def key(name):
    """Property names compare without regard to case and without the image prefix."""
    return (name[3:] if name.startswith("img") else name).lower()


# Tree-wide properties that the blank tree leaves out: a tree without them keeps their default.
OPTIONAL_BASE = ("Look", "Keyboard")


def merge(start, overrides, where, optional=()):
    """start's properties in their order, with overrides applied; unknown names other than the
    optional ones (added at the end) are an error."""
    out = list(start)
    index = {key(n): i for i, (n, _) in enumerate(out)}
    allowed = {key(n): n for n in optional}
    for name, value in overrides:
        k = key(name)
        if k not in index and k in allowed:
            index[k] = len(out)
            out.append((allowed[k], value))
        if k not in index:
            raise SystemExit(f"{where}: unknown property {name}")
        out[index[k]] = (out[index[k]][0], value)
    return out


def load(name):
    return ET.parse(os.path.join(HERE, name)).getroot()


BLANK_ITEM = props_of(load("templates/Blank.item.xml"))
BLANK_BASE = props_of(load("templates/Blank Tree.xml").find("Item"))


def is_template(props):
    return any(key(n) == "type" and "template" in v.lower() for n, v in props)


def expand_item(item, templates, where):
    overrides = props_of(item)
    if is_template(overrides):
        props = merge(BLANK_ITEM, overrides, where)
    else:
        start = BLANK_ITEM
        name = item.get("template")
        if name is not None:
            if name.lower() not in templates:
                raise SystemExit(f"{where}: no item template labelled {name}")
            start = templates[name.lower()]
        props = merge(start, overrides, where)
        props = merge(props, [("Type", "Item")], where)
    label = dict((key(n), v) for n, v in props).get("label", "")
    subs = [expand_item(sub, templates, f"{where} > {label}") for sub in item.findall("Item")]
    return props, subs


def expand(source):
    tree = ET.parse(source).getroot()
    if tree.tag != "Tree" or tree.find("Item") is None:
        raise SystemExit(f"{source}: expected a Tree element holding the base Item")
    base = tree.find("Item")
    base_props = merge(BLANK_BASE, props_of(base), source, OPTIONAL_BASE)
    templates = {}
    subs = []
    for item in base.findall("Item"):
        props, children = expand_item(item, templates, source)
        if is_template(props):
            label = dict((key(n), v) for n, v in props)["label"]
            templates[label.lower()] = props
        subs.append((props, children))
    return base_props, subs


def escape(value):
    value = value.replace("%", "%25").replace("+", "%2B")
    return value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def write_item(props, subs, depth, out):
    pad = "\t" * depth
    out.append(f"{pad}<Item>")
    for name, value in props:
        out.append(f"{pad}\t<{name}>{escape(value)}</{name}>")
    for p, s in subs:
        write_item(p, s, depth + 1, out)
    out.append(f"{pad}</Item>")


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    if os.path.basename(argv[1]) == "Blank.item.xml":
        # The blank item alone, as the base item of a tree, so convert can write it.
        base = (props_of(load("templates/Blank.item.xml")), [])
    else:
        base = expand(argv[1])
    lines = ["<Tree>"]
    write_item(base[0], base[1], 1, lines)
    lines.append("</Tree>")
    with open(argv[2], "w", encoding="cp1252", newline="") as f:
        f.write("\r\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
