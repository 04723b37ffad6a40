# Writes one realistic record in the Vantrel layout to standard output: a game
# of 150 to 299 moves on 19 x 19 with comments in code page 932 and a few
# variations, some nested, standing inline after the move they branch from.
# Lines end in CR LF, eight nodes to a line, as the records were written.
#
#   awk -v seed=N -f vantrel_records.awk > record.sgf
#
# With -v header_bytes=M the root also holds a game comment of about M bytes
# (lines of text, no ";" or parenthesis), for a record of any size.
function coordinate() {
  return substr(letters, int(rand() * 19) + 1, 1) substr(letters, int(rand() * 19) + 1, 1)
}

function other(colour) { return colour == "B" ? "W" : "B" }

# A line of play of `moves` moves, `colour` first. A variation never follows a
# line's last move: there it would close as "))", the mark of tree notation.
function branch(moves, colour, depth,    k, nodes) {
  nodes = 0
  for (k = 1; k <= moves; k++) {
    printf ";%s[%s]", colour, coordinate()
    if (rand() < 0.07) printf "C[%s]", comments[int(rand() * ncomments)]
    if (++nodes % 8 == 0) printf "\r\n"
    if (depth < 2 && k < moves && rand() < 0.025) {
      printf "\r\n("
      branch(2 + int(rand() * 12), other(colour), depth + 1)
      printf ")\r\n"
      nodes = 0
    }
    colour = other(colour)
  }
}

BEGIN {
  srand(seed + 0)
  letters = "abcdefghijklmnopqrs"
  ncomments = 0
  comments[ncomments++] = "\215D\216\350\201B"
  comments[ncomments++] = "\202\261\202\261\202\315\216\350\214\230\202\255\216\363\202\257\202\351\202\306\202\261\202\353\201B"
  comments[ncomments++] = "\215\225\202\314\214\372\202\335\202\252\220\266\202\253\202\351\201B"
  comments[ncomments++] = "\224\222\201A\214`\220\250\202\360\221\271\202\313\202\275\210\352\216\350\201B"
  comments[ncomments++] = "\215U\202\337\215\207\202\242\202\315\215\225\202\314\210\352\216\350\217\237\202\277\201B"
  comments[ncomments++] = "\225\134\226\312\202\315\211\270\202\342\202\251\202\276\202\252\201A\216\300\202\315\223\357\202\265\202\242\213\307\226\312\201B"
  comments[ncomments++] = "\202\261\202\314\225\323\202\350\202\305\214`\220\250\202\315\214\335\212p\201B"
  comments[ncomments++] = "\211\302\224\134\220\253\202\314\202\240\202\351\221\305\202\277\215\236\202\335\201B"
  comments[ncomments++] = "White lives in the corner, but Black's wall faces the centre."

  printf "(;GM[1]FF[3]SZ[19]GN[Kenkyukai %d]DT[2003-%02d-%02d]KM[6.5]\r\n", seed, 1 + seed % 12, 1 + seed % 28
  printf "PB[\216R\223c\221\276\230Y]BR[3d]PW[\215\262\223\241\211\324\216q]WR[4d]RE[W+2.5]\r\n"
  printf "C[\214\244\213\206\211\357\202\305\202\314\214\237\223\242\202\311\202\346\202\351\201B]\r\n"
  if (header_bytes + 0 > 0) {
    printf "GC["
    line = "Notes from the study group, game record kept for reference and review\r\n"
    for (written = 0; written < header_bytes; written += length(line)) printf "%s", line
    printf "]\r\n"
  }
  branch(150 + int(rand() * 150), "B", 0)
  printf ")\r\n"
}
