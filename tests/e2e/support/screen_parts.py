"""Finds the parts of the game's interface in a screenshot, for the windowed layout
tests: the white captions and icons as separate blobs of ink, and whether what lies
under a blob is only the plain background it should stand on (not the board, not a
piece, not another caption). Screen pixels, origin at the bottom-left, like png_read."""

WHITE = (255, 255, 255)


class Box:
    """A rectangle of pixels: x0 <= x <= x1, y0 <= y <= y1."""

    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    def merged(self, other):
        return Box(min(self.x0, other.x0), min(self.y0, other.y0), max(self.x1, other.x1), max(self.y1, other.y1))

    def near(self, other, dx, dy):
        return (self.x0 - dx <= other.x1 and other.x0 - dx <= self.x1 and
                self.y0 - dy <= other.y1 and other.y0 - dy <= self.y1)

    def overlaps(self, other):
        return self.x0 <= other.x1 and other.x0 <= self.x1 and self.y0 <= other.y1 and other.y0 <= self.y1

    def inside(self, other):
        return other.x0 <= self.x0 and self.x1 <= other.x1 and other.y0 <= self.y0 and self.y1 <= other.y1

    def centre(self):
        return ((self.x0 + self.x1) / 2, (self.y0 + self.y1) / 2)

    def __repr__(self):
        return f"x {self.x0}..{self.x1} y {self.y0}..{self.y1}"


def is_ink(rgb):
    return min(rgb) >= 225


def ink_blobs(shot, gap_x=32, gap_y=8, speck=40):
    """The white captions and icons: ink pixels joined when they touch, then joined into one
    blob when closer than gap_x across or gap_y up and down (the letters of one caption line);
    boxes of fewer than speck pixels are left out."""
    ink = set()
    for y in range(shot.height):
        row = shot._rows[shot.height - 1 - y]
        if max(row) < 225:  # no ink in the row (most rows): skip it at C speed
            continue
        c = shot.channels
        for x in range(shot.width):
            if row[x * c] >= 225 and row[x * c + 1] >= 225 and row[x * c + 2] >= 225:
                ink.add((x, y))
    boxes, seen = [], set()
    for start in ink:
        if start in seen:
            continue
        seen.add(start)
        stack, box = [start], Box(start[0], start[1], start[0], start[1])
        while stack:
            x, y = stack.pop()
            box = box.merged(Box(x, y, x, y))
            for nx in (x - 1, x, x + 1):
                for ny in (y - 1, y, y + 1):
                    if (nx, ny) in ink and (nx, ny) not in seen:
                        seen.add((nx, ny))
                        stack.append((nx, ny))
        boxes.append(box)
    merging = True
    while merging:
        merging = False
        for i in range(len(boxes)):
            for j in range(i + 1, len(boxes)):
                if boxes[i].near(boxes[j], gap_x, gap_y):
                    boxes[i] = boxes[i].merged(boxes.pop(j))
                    merging = True
                    break
            if merging:
                break
    # Specks (a stray white pixel of a lit edge) are not parts of the interface.
    return sorted((b for b in boxes if (b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1) >= speck), key=lambda b: (-b.y1, b.x0))


def on_plain(shot, box, ground, margin=3, tolerance=14):
    """Whether every pixel of the box (grown by margin) is the plain ground colour, white ink,
    or a blend of the two (a glyph's smooth edge): nothing else shows under or around it.
    Returns the first pixel that is something else, or None."""
    gx, gy, gz = ground
    wx, wy, wz = WHITE[0] - gx, WHITE[1] - gy, WHITE[2] - gz
    span = wx * wx + wy * wy + wz * wz
    for y in range(max(0, box.y0 - margin), min(shot.height, box.y1 + margin + 1)):
        for x in range(max(0, box.x0 - margin), min(shot.width, box.x1 + margin + 1)):
            r, g, b = shot.pixel(x, y)
            t = ((r - gx) * wx + (g - gy) * wy + (b - gz) * wz) / span
            t = min(1.0, max(0.0, t))
            off = ((r - gx - t * wx) ** 2 + (g - gy - t * wy) ** 2 + (b - gz - t * wz) ** 2) ** 0.5
            if off > tolerance:
                return (x, y, (r, g, b))
    return None


def near(got, want, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(got, want))


def _rows(shot):
    """(y, row bytes, channels) from the top row down."""
    for y in range(shot.height - 1, -1, -1):
        yield y, shot._rows[shot.height - 1 - y], shot.channels


def colour_box(shot, colour, tolerance=3, within=None):
    """The smallest box holding every pixel of about this colour, or None; only pixels
    inside the Box `within`, when given."""
    box = None
    r0, g0, b0 = colour
    for y, row, c in _rows(shot):
        if within is not None and not within.y0 <= y <= within.y1:
            continue
        for x in range(shot.width):
            if within is not None and not within.x0 <= x <= within.x1:
                continue
            i = x * c
            if abs(row[i] - r0) <= tolerance and abs(row[i + 1] - g0) <= tolerance and abs(row[i + 2] - b0) <= tolerance:
                box = Box(x, y, x, y) if box is None else box.merged(Box(x, y, x, y))
    return box


def colour_boxes(shot, colour, tolerance=3, gap=4):
    """The boxes of about this colour that stand apart in height (one above another, at
    least `gap` rows of something else between them), top of the screen first."""
    rows = []
    r0, g0, b0 = colour
    for y, row, c in _rows(shot):
        xs = [x for x in range(shot.width)
              if abs(row[x * c] - r0) <= tolerance and abs(row[x * c + 1] - g0) <= tolerance
              and abs(row[x * c + 2] - b0) <= tolerance]
        if xs:
            rows.append((y, min(xs), max(xs)))
    boxes = []
    for y, x0, x1 in sorted(rows):
        if boxes and y - boxes[-1].y1 <= gap:
            boxes[-1] = boxes[-1].merged(Box(x0, y, x1, y))
        else:
            boxes.append(Box(x0, y, x1, y))
    return sorted(boxes, key=lambda b: -b.y1)


def count_near(shot, colours, tolerance):
    """How many pixels are about one of these colours."""
    count = 0
    for _, row, c in _rows(shot):
        for i in range(0, shot.width * c, c):
            r, g, b = row[i], row[i + 1], row[i + 2]
            for r0, g0, b0 in colours:
                if abs(r - r0) <= tolerance and abs(g - g0) <= tolerance and abs(b - b0) <= tolerance:
                    count += 1
                    break
    return count
