\version "2.24.0"
% "Hummelflug": our arrangement of bars after Rimsky-Korsakov's Flight of the
% Bumblebee, kept as it was written before the melodies moved to LilyPond. It is NOT
% a transcription of an edition: bars are out of order and some are our own. It stays
% until a public-domain edition of the piece can be read and transcribed.

\header {
  title = "Hummelflug"
  subtitle = "Sonvirel, MELO4 (arrangement, not an edition)"
  composer = "after Nikolai Rimsky-Korsakov"
  tagline = ##f
}

fallRight = {
  e''16 dis'' d'' cis'' d'' cis'' c'' b' | c'' b' bes' a' gis' g' fis' f' |
}
fallLeft = {
  e'16 dis' d' cis' d' cis' c' b | c' b bes a gis g fis f |
}
headLow = { e'16 dis' d' cis' c' f' e' dis' | e' dis' d' cis' c' cis' d' dis' | }
headLowFourth = { a'16 gis' g' fis' f' bes' a' gis' | a' gis' g' fis' f' fis' g' gis' | }
tonicLow = { a,16 r <c e> r e, r <c e> r | }
dominantLow = { b,16 r <gis d> r e, r <gis d> r | }
subdominantLow = { d16 r <f a> r a, r <f a> r | }

lowRight = { \headLow \headLow \headLowFourth \headLowFourth \headLow \headLow }
lowLeft = {
  \tonicLow \tonicLow \tonicLow \tonicLow
  \subdominantLow \subdominantLow \subdominantLow \subdominantLow
  \tonicLow \tonicLow \tonicLow \dominantLow
}

bassRight = {
  <a' c'' e''>16 r r8 q16 r r8 | q16 r r8 q16 r r8 |
}
bassLeft = { e16 dis d cis c f e dis | e dis d cis c cis d dis | }

climbRight = {
  gis'16 a' gis' g' gis' a' ais' b' | c'' cis'' c'' b' c'' cis'' d'' dis'' |
}
climbLeft = { e16 r r r e, r r r | a,16 r r r e r r r | }

highRight = { \transpose c c' { \lowRight } }
tonicHigh = { a,16 r <a c' e'> r e r <a c' e'> r | }
subdominantHigh = { d16 r <a d' f'> r a, r <a d' f'> r | }
highLeft = {
  \tonicHigh \tonicHigh \tonicHigh \tonicHigh
  \subdominantHigh \subdominantHigh \subdominantHigh \subdominantHigh
  \tonicHigh \tonicHigh \tonicHigh
  b,16 r <gis d' e'> r e, r <gis d' e'> r |
}

right = {
  \key a \minor \time 2/4
  \transpose c c' { \fallRight } \fallRight
  \lowRight
  \repeat volta 2 { \bassRight }
  e'16 f' e' dis' e' f' fis' g' | \climbRight
  \highRight
  e''16 f'' e'' dis'' e'' f'' fis'' g'' | \transpose c c' { \climbRight }
  \transpose c c' { \fallRight } \fallRight
  \headLow e'16 r r8 r4 | <c' e' a'>16 r r8 <a a'>16 r r8 \bar "|."
}
left = {
  \key a \minor \time 2/4 \clef bass
  R2*2 \fallLeft
  \lowLeft
  \repeat volta 2 { \bassLeft }
  a,16 r r r c r r r | \climbLeft
  \highLeft
  a,16 r r r c r r r | \climbLeft
  a16 r r r r4 | R2 | \fallLeft
  \tonicLow \dominantLow <a, a>16 r r8 r4 | a,16 r r8 a,16 r r8 \bar "|."
}

music = \new PianoStaff << \new Staff \right \new Staff \left >>

\score { \music \layout { } }
% B is a half note: 83 a minute lasts the player's 720 ms.
\score { \unfoldRepeats \music \midi { \tempo 2 = 83 } }
